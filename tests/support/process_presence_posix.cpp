#include "support/process_presence.h"

#include <signal.h>
#include <sys/types.h>

#include <cerrno>

// A process that exists but is not ours to signal is still there.
bool process_exists(std::uint64_t id) { return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM; }

void end_process(std::uint64_t id) { kill(static_cast<pid_t>(id), SIGKILL); }
