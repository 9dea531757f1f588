#pragma once

#include <cstdint>

// The id of this process.
std::uint64_t process_id();
