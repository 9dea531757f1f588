#pragma once

// Shared by run_and_collect and the platform files: how a system reads a child's two output pipes
// together while it watches for the child's exit, so a child filling one while the other is read never
// stalls, and a program the child left holding them does not keep the caller waiting.

#include <chrono>
#include <optional>
#include <string>

#include "common/result.h"
#include "platform/process.h"

// True once the child has exited and both pipes have ended, or `grace` has passed since the exit; false
// when the deadline passes with the child still running, leaving the sinks incomplete. The child is
// not reaped. The pipes are closed on return, or once nothing reads them any more.
Result<bool> read_outputs_until_exit(Process& process, PipeReader stdout_pipe, PipeReader stderr_pipe,
                                     std::string& stdout_bytes, std::string& stderr_bytes,
                                     std::optional<std::chrono::steady_clock::time_point> deadline,
                                     std::chrono::milliseconds grace);
