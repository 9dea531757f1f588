#include "console/console_polling.h"

#include <algorithm>
#include <deque>
#include <string>

#include "app/app_state.h"
#include "console/console_process.h"

namespace {

// Grows the log at least geometrically, so a flood of small batches never copies it over and over.
void append_lines(std::string& log, const std::deque<std::string>& lines) {
    std::size_t added = 0;
    for (const auto& line : lines) added += line.size() + 1;
    const std::size_t needed = log.size() + added;
    if (needed > log.capacity()) log.reserve(std::max(needed, 2 * log.capacity()));
    for (const auto& line : lines) {
        log += line;
        log += '\n';
    }
}

std::string finish_text(const ExitStatus& status) {
    if (!status.code) return "\n[Process ended by a signal]\n";
    return "\n[Process finished with exit code " + std::to_string(*status.code) + "]\n";
}

}  // namespace

void poll_console_process(AppState& state) {
    if (!state.console_process) return;
    auto batch = state.console_process->output.drain();
    append_lines(state.output_log, batch.items);
    // The exit counts only once both streams are read to their end, so a fast child's last lines,
    // still in the pipe when it exits, are not lost.
    if (!batch.closed) return;
    const auto ended = poll_console_exit(*state.console_process);
    if (!ended) {
        state.output_log += "ERROR waiting for process: " + ended.error() + "\n\n[Process finished]\n";
    } else if (*ended) {
        state.output_log += finish_text(**ended);
    } else {
        return;
    }
    end_console_process(state);
}

void end_console_process(AppState& state) {
    if (state.console_process) close_console_process(std::move(*state.console_process));
    state.console_process.reset();
    state.running_command.clear();
}
