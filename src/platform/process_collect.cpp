#include "platform/process.h"
#include "platform/process_outputs.h"

#include <stop_token>
#include <string>

namespace {

// How long, after the child's exit, its outputs are still read while a program it left running (a build
// server, a daemon) holds them open. What the child wrote is in the pipes at its exit and is taken
// within milliseconds on Linux even with every core busy; under wine, with two dozen tools run at once
// on a loaded machine, a tool's output sometimes came more than a second after its exit (never past
// five), so a shorter grace could cut a tool's output short. Only a run that leaves a program behind
// pays it whole, and never past the run's limit.
constexpr std::chrono::milliseconds kExitGrace(5000);

constexpr std::size_t kMebibyte = 1024 * 1024;

// Whole seconds where the limit has them, so the usual limit reads "20 s"; milliseconds otherwise.
std::string limit_text(std::chrono::milliseconds limit) {
    if (limit % std::chrono::seconds(1) == std::chrono::milliseconds::zero()) {
        return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) + " s";
    }
    return std::to_string(limit.count()) + " ms";
}

std::string size_text(std::size_t bytes) {
    if (bytes > 0 && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

std::string too_much_output_text(std::size_t limit, const char* stream) {
    return "printed more than " + size_text(limit) + " on " + stream;
}

// Ends the child with its group and reaps it, so a failed run leaves nothing behind; one that cannot be
// ended is not waited on for ever, but left to the Process's release.
void end_run(Process& process) {
    if (process.terminate()) (void)process.wait();
}

}  // namespace

std::string timed_out_text(std::chrono::milliseconds limit) { return "timed out after " + limit_text(limit); }

Result<CollectedOutput> run_and_collect(const ProcessSpec& spec, const CollectBounds& bounds) {
    if (bounds.stop.stop_requested()) return std::unexpected(std::string("stopped"));
    ProcessSpec piped = spec;
    piped.stdin_mode = StreamMode::Null;
    piped.stdout_mode = StreamMode::Pipe;
    piped.stderr_mode = StreamMode::Pipe;
    // So that every way a run fails ends whatever the child started too.
    piped.own_group = true;
    auto process = start_process(piped);
    if (!process) return std::unexpected(process.error());

    OutputReading reading{.grace = kExitGrace, .max_output = bounds.max_output};
    if (bounds.limit) reading.deadline = std::chrono::steady_clock::now() + *bounds.limit;
    CollectedOutput output;
    Result<OutputsEnd> end = OutputsEnd::ChildExited;
    {
        // Ending the group ends the reading too: the child exits and its outputs close.
        const std::stop_callback on_stop(bounds.stop, [&process] { (void)process->terminate(); });
        end = read_outputs_until_exit(*process, std::move(*process->take_stdout()), std::move(*process->take_stderr()),
                                      output.stdout_bytes, output.stderr_bytes, reading);
    }
    if (bounds.stop.stop_requested()) {
        end_run(*process);
        return std::unexpected(std::string("stopped"));
    }
    if (!end || *end != OutputsEnd::ChildExited) {
        end_run(*process);
        if (!end) return std::unexpected(end.error());
        switch (*end) {
            case OutputsEnd::DeadlinePassed:
                return std::unexpected(timed_out_text(*bounds.limit));
            case OutputsEnd::StdoutFull:
                return std::unexpected(too_much_output_text(*bounds.max_output, "standard output"));
            default:
                return std::unexpected(too_much_output_text(*bounds.max_output, "standard error"));
        }
    }
    // The child has exited, so this does not wait.
    const auto status = process->wait();
    if (!status) {
        end_run(*process);
        return std::unexpected(status.error());
    }
    output.status = *status;
    return output;
}
