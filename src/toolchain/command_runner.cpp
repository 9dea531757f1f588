#include "toolchain/command_runner.h"

#include <thread>
#include <utility>

#include "common/exit_code_text.h"
#include "platform/line_reader.h"
#include "platform/text.h"

namespace {

void forward_lines(const OperationSender& sender, PipeReader pipe) {
    // A reader that fails (say, a line too long to hold) just stops, reporting nothing;
    // an exception leaving a thread would end the whole program.
    try {
        LineReader reader(std::move(pipe));
        while (true) {
            auto line = reader.next_line();
            if (!line) {
                sender.send(OutputLine{"ERROR reading process output: " + line.error()});
                reader.discard_rest();
                return;
            }
            if (!*line) return;
            // A receiver that is gone drops the line; the pipe is still drained.
            sender.send(OutputLine{std::move(**line)});
        }
    } catch (...) {
    }
}

}  // namespace

ToolQuery<Result<std::string>> run_captured(std::string program, std::vector<std::string> arguments) {
    return {
        .runs = {ProcessSpec{.program = std::move(program), .arguments = std::move(arguments)}},
        .read = [](CollectedRuns runs) -> Result<std::string> {
            const Result<CollectedOutput>& collected = runs.front();
            if (!collected) return std::unexpected(collected.error());
            if (collected->status.success()) return decode_utf8_lossy_trimmed(collected->stdout_bytes);
            const std::string errors = decode_utf8_lossy_trimmed(collected->stderr_bytes);
            if (!errors.empty()) return std::unexpected(errors);
            return std::unexpected("Command failed with exit code " + optional_exit_code_text(collected->status.code) +
                                   ".");
        },
    };
}

CommandOutcome run_streaming(const std::string& program, const std::vector<std::string>& arguments,
                             const OperationSender& sender) {
    auto process = start_process(ProcessSpec{
        .program = program,
        .arguments = arguments,
        .stdin_mode = StreamMode::Inherit,
    });
    if (!process) return CommandOutcome{.error = process.error()};
    // Joined on every path, so no line can follow the outcome.
    std::jthread stdout_reader(forward_stdout_lines, sender, std::move(*process->take_stdout()));
    std::jthread stderr_reader(forward_stderr_lines, sender, std::move(*process->take_stderr()));
    const auto status = process->wait();
    stdout_reader.join();
    stderr_reader.join();
    if (!status) return CommandOutcome{.error = status.error()};
    return CommandOutcome{.exit_code = status->code, .success = status->success()};
}

void forward_stdout_lines(OperationSender sender, PipeReader pipe) { forward_lines(sender, std::move(pipe)); }

void forward_stderr_lines(OperationSender sender, PipeReader pipe) { forward_lines(sender, std::move(pipe)); }
