#pragma once

// Shared by run_and_collect and the platform files: how a system reads two pipes to their
// ends together, so a child filling one while the other is read never stalls.

#include <chrono>
#include <optional>
#include <string>

#include "common/result.h"
#include "platform/process.h"

// True once both pipes have ended; false when the deadline passes first, leaving the sinks
// incomplete. The pipes are closed on return, or once nothing reads them any more.
Result<bool> read_both_to_end(PipeReader stdout_pipe, PipeReader stderr_pipe, std::string& stdout_bytes,
                              std::string& stderr_bytes,
                              std::optional<std::chrono::steady_clock::time_point> deadline);
