#pragma once

// Shared by run_and_collect and the platform files: how a system reads two pipes to their
// ends together, so a child filling one while the other is read never stalls.

#include <string>

#include "common/result.h"
#include "platform/process.h"

Result<void> read_both_to_end(PipeReader& stdout_pipe, PipeReader& stderr_pipe, std::string& stdout_bytes,
                              std::string& stderr_bytes);
