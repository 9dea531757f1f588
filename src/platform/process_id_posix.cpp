#include "platform/process_id.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

std::uint64_t process_id() { return static_cast<std::uint64_t>(getpid()); }

bool process_running(std::uint64_t id) {
    // kill reads 0 and what does not fit a positive pid_t as process groups.
    if (id == 0 || id > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}
