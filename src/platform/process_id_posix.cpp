#include "platform/process_id.h"

#include <unistd.h>

std::uint64_t process_id() { return static_cast<std::uint64_t>(getpid()); }
