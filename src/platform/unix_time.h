#pragma once

#include <cstdint>

#include "common/result.h"

// Time elapsed since 1970-01-01 00:00:00 UTC.
struct UnixTime {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
};

// The system clock now; the error describes a clock set before 1970.
Result<UnixTime> unix_time_now();
