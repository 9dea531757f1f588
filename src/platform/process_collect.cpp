#include "platform/process.h"
#include "platform/process_outputs.h"

#include <string>

namespace {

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
    auto process = start_process(piped);
    if (!process) return std::unexpected(process.error());

    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (limit) deadline = std::chrono::steady_clock::now() + *limit;
    CollectedOutput output;
    auto ended = read_both_to_end(std::move(*process->take_stdout()), std::move(*process->take_stderr()),
                                  output.stdout_bytes, output.stderr_bytes, deadline);
    if (!ended) return std::unexpected(ended.error());
    if (!*ended) {
        // Reaped too, so a hung tool leaves nothing behind; one that cannot be ended is not waited on
        // for ever, but left to the Process's release.
        if (process->terminate()) process->wait();
        return std::unexpected(timed_out_text(*limit));
    }
    const auto status = process->wait();
    if (!status) return std::unexpected(status.error());
    output.status = *status;
    return output;
}
