#include "platform/unix_time.h"

#include <windows.h>

#include <string>

namespace {

// FILETIME counts 100-nanosecond ticks since 1601-01-01 00:00:00 UTC.
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTicksBefore1970 = 11'644'473'600ull * kTicksPerSecond;

}  // namespace

Result<UnixTime> unix_time_now() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    if (ticks < kTicksBefore1970) {
        return std::unexpected(std::string("the system clock is set before 1970-01-01 00:00:00 UTC"));
    }
    const std::uint64_t since_1970 = ticks - kTicksBefore1970;
    return UnixTime{.seconds = since_1970 / kTicksPerSecond,
                    .nanoseconds = static_cast<std::uint32_t>(since_1970 % kTicksPerSecond * 100)};
}
