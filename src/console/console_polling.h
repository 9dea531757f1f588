#pragma once

#include <chrono>
#include <optional>

struct AppState;

// Step 3 of `update`: moves the console child's output into the log without waiting, reports a failed
// write of its input, and ends the console process once the child has exited and both of its output
// streams have been read to their end, or a short grace after the exit has passed.
void poll_console_process(AppState& state);

// When the polling step has to look again though nothing wakes it: the end of the grace after the
// child's exit. Output, the child's exit and a failed write wake it by themselves.
std::optional<std::chrono::steady_clock::time_point> console_poll_due(const AppState& state);

// Releases the console child, if any, without stopping it, and clears its running label. A group that
// still has programs running is kept among the state's groups left running.
void end_console_process(AppState& state);
