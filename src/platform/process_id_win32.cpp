#include "platform/process_id.h"

#include <windows.h>

#include <limits>

std::uint64_t process_id() { return GetCurrentProcessId(); }

bool process_running(std::uint64_t id) {
    if (id > std::numeric_limits<DWORD>::max()) return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    // A process we may not open is there all the same.
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    // An ended process stays open while anyone holds a handle to it.
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}
