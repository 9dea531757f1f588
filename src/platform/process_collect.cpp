#include "platform/process.h"
#include "platform/process_outputs.h"

Result<CollectedOutput> run_and_collect(const ProcessSpec& spec) {
    ProcessSpec piped = spec;
    piped.stdin_mode = StreamMode::Null;
    piped.stdout_mode = StreamMode::Pipe;
    piped.stderr_mode = StreamMode::Pipe;
    auto process = start_process(piped);
    if (!process) return std::unexpected(process.error());

    CollectedOutput output;
    PipeReader stdout_pipe = std::move(*process->take_stdout());
    PipeReader stderr_pipe = std::move(*process->take_stderr());
    auto read = read_both_to_end(stdout_pipe, stderr_pipe, output.stdout_bytes, output.stderr_bytes);
    if (!read) return std::unexpected(read.error());
    const auto status = process->wait();
    if (!status) return std::unexpected(status.error());
    output.status = *status;
    return output;
}
