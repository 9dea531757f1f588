#pragma once

#include <cstdint>

// The id of this process.
std::uint64_t process_id();

// Whether a process with this id is running, also one this process may not signal or examine. An id
// that no process can have is not.
bool process_running(std::uint64_t id);
