#include "platform/process_id.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

// An ended child that its parent has not reaped yet still answers to its id: its state in
// /proc/<id>/stat, right after the command's closing parenthesis, is "Z".
bool is_zombie(pid_t id) {
    std::ifstream file("/proc/" + std::to_string(id) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t closing = stat.rfind(')');
    return closing != std::string::npos && stat.compare(closing, 3, ") Z") == 0;
}

}  // namespace

std::uint64_t process_id() { return static_cast<std::uint64_t>(getpid()); }

bool process_running(std::uint64_t id) {
    // kill reads 0 and what does not fit a positive pid_t as process groups.
    if (id == 0 || id > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    const auto pid = static_cast<pid_t>(id);
    return (kill(pid, 0) == 0 || errno == EPERM) && !is_zombie(pid);
}
