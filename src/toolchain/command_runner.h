#pragma once

#include <string>
#include <vector>

#include "app/operation_message.h"
#include "common/result.h"
#include "platform/process.h"
#include "toolchain/tool_query.h"

// A tool run to its end with both outputs collected, answering with the trimmed standard output, or
// with why it failed (the trimmed standard error, "Command failed with exit code …", the start error or
// the time-out).
ToolQuery<Result<std::string>> run_captured(std::string program, std::vector<std::string> arguments);

// Runs a tool, forwarding each line it prints to the operation channel while it runs, decoded as
// LineReader does when it is not UTF-8. Every line has been sent when it returns.
CommandOutcome run_streaming(const std::string& program, const std::vector<std::string>& arguments,
                             const OperationSender& sender);

// The bodies of a streamed run's two reader threads.
void forward_stdout_lines(OperationSender sender, PipeReader pipe);
void forward_stderr_lines(OperationSender sender, PipeReader pipe);
