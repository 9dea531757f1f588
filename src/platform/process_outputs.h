#pragma once

// Shared by run_and_collect and the platform files: how a system reads a child's two output pipes
// together while it watches for the child's exit, so a child filling one while the other is read never
// stalls, and a program the child left holding them does not keep the caller waiting.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "common/result.h"
#include "platform/process.h"

struct OutputReading {
    // Reading ends then, whether or not the child has exited.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // How long the outputs are read after the child's exit while something still holds them open.
    std::chrono::milliseconds grace{0};
    // The most each sink takes; reading stops as soon as one would pass it.
    std::optional<std::size_t> max_output;
};

enum class OutputsEnd {
    // The child has exited, and both outputs ended or the grace (or the deadline) passed after that.
    ChildExited,
    // The deadline passed with the child still running.
    DeadlinePassed,
    StdoutFull,
    StderrFull,
};

// Reads until one of the ends above, leaving the sinks incomplete for any but the first. The child is
// not reaped. The pipes are closed on return, or once nothing reads them any more.
Result<OutputsEnd> read_outputs_until_exit(Process& process, PipeReader stdout_pipe, PipeReader stderr_pipe,
                                           std::string& stdout_bytes, std::string& stderr_bytes,
                                           const OutputReading& reading);
