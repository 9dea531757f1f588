#include "platform/process.h"
#include "platform/process_outputs.h"

#include <string>

namespace {

// How long, after the child's exit, its outputs are still read while a program it left running (a build
// server, a daemon) holds them open. What the child wrote is in the pipes at its exit and is taken
// within milliseconds on Linux even with every core busy; under wine, with two dozen tools run at once
// on a loaded machine, a tool's output sometimes came more than a second after its exit (never past
// five), so a shorter grace could cut a tool's output short. Only a run that leaves a program behind
// pays it whole, on a user-interface thread at worst, against the 20 s time-out it was before.
constexpr std::chrono::milliseconds kExitGrace(5000);

// Whole seconds where the limit has them, so the usual limit reads "20 s"; milliseconds otherwise.
std::string limit_text(std::chrono::milliseconds limit) {
    if (limit % std::chrono::seconds(1) == std::chrono::milliseconds::zero()) {
        return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) + " s";
    }
    return std::to_string(limit.count()) + " ms";
}

}  // namespace

std::string timed_out_text(std::chrono::milliseconds limit) { return "timed out after " + limit_text(limit); }

Result<CollectedOutput> run_and_collect(const ProcessSpec& spec, std::optional<std::chrono::milliseconds> limit) {
    ProcessSpec piped = spec;
    piped.stdin_mode = StreamMode::Null;
    piped.stdout_mode = StreamMode::Pipe;
    piped.stderr_mode = StreamMode::Pipe;
    // So that a time-out ends whatever the child started too.
    piped.own_group = true;
    auto process = start_process(piped);
    if (!process) return std::unexpected(process.error());

    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (limit) deadline = std::chrono::steady_clock::now() + *limit;
    CollectedOutput output;
    auto exited = read_outputs_until_exit(*process, std::move(*process->take_stdout()),
                                          std::move(*process->take_stderr()), output.stdout_bytes,
                                          output.stderr_bytes, deadline, kExitGrace);
    if (!exited) return std::unexpected(exited.error());
    if (!*exited) {
        // Ended with its group and reaped, so a hung tool leaves nothing behind; one that cannot be
        // ended is not waited on for ever, but left to the Process's release.
        if (process->terminate()) process->wait();
        return std::unexpected(timed_out_text(*limit));
    }
    // The child has exited, so this does not wait.
    const auto status = process->wait();
    if (!status) return std::unexpected(status.error());
    output.status = *status;
    return output;
}
