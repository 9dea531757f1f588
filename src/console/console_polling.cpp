#include "console/console_polling.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>

#include "app/app_state.h"
#include "console/console_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// After the child's exit, how long the console waits for output streams that a program the child
// started may hold open. Every line the child itself wrote is in the pipe by then, but the end of the
// stream can come later: a few milliseconds on Linux even with every core busy, up to three quarters
// of a second under wine on a loaded machine. Output still arriving extends the wait, up to the
// limit, so a flood that ends with the exit is read to its end; only a console whose pipes a
// leftover program holds waits the whole time.
constexpr milliseconds kExitGrace(2000);
constexpr milliseconds kExitGraceLimit(5000);

// Grows the log at least geometrically, so a flood of small batches never copies it over and over,
// and by room for several more frames like this one, so a flood is not copied at every doubling
// either (memory reserved and not yet written costs no pages).
void append_blocks(std::string& log, const std::deque<std::string>& blocks) {
    std::size_t added = 0;
    for (const auto& block : blocks) added += block.size();
    const std::size_t needed = log.size() + added;
    if (needed > log.capacity()) log.reserve(std::max({needed + 8 * added, 2 * log.capacity()}));
    for (const auto& block : blocks) log += block;
}

std::string finish_text(const ExitStatus& status) {
    if (!status.code) return "\n[Process ended by a signal]\n";
    return "\n[Process finished with exit code " + std::to_string(*status.code) + "]\n";
}

Clock::time_point grace_end(const SeenExit& exit) {
    return std::min(exit.last_output + kExitGrace, exit.seen_at + kExitGraceLimit);
}

}  // namespace

void poll_console_process(AppState& state) {
    if (!state.console_process) return;
    ConsoleProcess& process = *state.console_process;
    if (process.stdin_writer) {
        if (auto failure = process.stdin_writer->take_failure()) state.output_log += "ERROR writing stdin: " + *failure + "\n";
    }
    auto batch = process.output.drain();
    append_blocks(state.output_log, batch.items);
    const auto now = Clock::now();
    if (!process.exit) {
        const auto ended = poll_console_exit(process);
        if (!ended) {
            state.output_log += "ERROR waiting for process: " + ended.error() + "\n\n[Process finished]\n";
            end_console_process(state);
            return;
        }
        if (!*ended) return;
        process.exit = SeenExit{.status = **ended, .seen_at = now, .last_output = now};
    } else if (!batch.items.empty()) {
        process.exit->last_output = now;
    }
    // Both streams at their end: every line is in. Otherwise a program that the child started may
    // hold them open for as long as it lives, and what it prints after the grace is not shown.
    if (!batch.closed && now < grace_end(*process.exit)) return;
    state.output_log += finish_text(process.exit->status);
    end_console_process(state);
}

std::optional<Clock::time_point> console_poll_due(const AppState& state) {
    if (!state.console_process || !state.console_process->exit) return std::nullopt;
    return grace_end(*state.console_process->exit);
}

void end_console_process(AppState& state) {
    if (state.console_process) {
        keep_while_running(state.console_groups_left_running, close_console_process(std::move(*state.console_process)));
    }
    state.console_process.reset();
    state.running_command.clear();
}
