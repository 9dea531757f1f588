#include "platform/unix_time.h"

#include <time.h>

#include <cerrno>
#include <cstring>
#include <string>

Result<UnixTime> unix_time_now() {
    timespec now {};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return std::unexpected(std::string(std::strerror(errno)));
    if (now.tv_sec < 0) return std::unexpected(std::string("the system clock is set before 1970-01-01 00:00:00 UTC"));
    return UnixTime{.seconds = static_cast<std::uint64_t>(now.tv_sec),
                    .nanoseconds = static_cast<std::uint32_t>(now.tv_nsec)};
}
