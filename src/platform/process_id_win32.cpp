#include "platform/process_id.h"

#include <windows.h>

#include <limits>

std::uint64_t process_id() { return GetCurrentProcessId(); }

bool process_running(std::uint64_t id) {
    if (id > std::numeric_limits<DWORD>::max()) return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    // A process we may not open is there all the same.
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    // An ended process stays open while anyone holds a handle to it, and its exit code cannot tell:
    // one that ended with 259 reads as STILL_ACTIVE. Its handle is signalled once it has ended.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}
