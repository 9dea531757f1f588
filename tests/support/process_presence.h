#pragma once

// Processes that a test knows by id alone, such as a fake tool or a tool that a fake started.

#include <cstdint>

// Ends the process. On Windows also waits until it has ended, so that its program file can be removed;
// on POSIX one that is not this process's child is reaped by whoever adopted it.
void end_process(std::uint64_t id);
