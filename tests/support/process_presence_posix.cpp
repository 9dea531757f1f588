#include "support/process_presence.h"

#include <signal.h>
#include <sys/types.h>

void end_process(std::uint64_t id) { kill(static_cast<pid_t>(id), SIGKILL); }
