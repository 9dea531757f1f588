#include "platform/process_id.h"

#include <windows.h>

std::uint64_t process_id() { return GetCurrentProcessId(); }
