#include "platform/process_id.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

#include "platform/process_stat_posix.h"

namespace {

// An ended child that its parent has not reaped yet still answers to its id.
bool is_zombie(pid_t id) {
    const auto stat = read_process_stat(std::to_string(id));
    return stat && stat->state == 'Z';
}

}  // namespace

std::uint64_t process_id() { return static_cast<std::uint64_t>(getpid()); }

bool process_running(std::uint64_t id) {
    // kill reads 0 and what does not fit a positive pid_t as process groups.
    if (id == 0 || id > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    const auto pid = static_cast<pid_t>(id);
    return (kill(pid, 0) == 0 || errno == EPERM) && !is_zombie(pid);
}
