#include "support/tool_files.h"

#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <stdexcept>
#include <string>

#include "platform/utf16.h"
#include "platform/utf8_path.h"

// Handles are not inherited unless a child is given them, so a plain copy is ready to run.
std::filesystem::path own_executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void copy_executable(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!CopyFileW(from.c_str(), to.c_str(), TRUE)) {
        throw std::runtime_error("FakeTools: cannot copy " + utf8_from_path(from) + " to " + utf8_from_path(to) +
                                 ": error " + std::to_string(GetLastError()));
    }
}

// Opened for appending alone, so the system writes at the end in one step; the C library's append mode
// moves to the end and writes in two, and two fakes at once can write at the same place.
bool append_to_file(const std::filesystem::path& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Wine appends by seeking to the end and then writing, so two tools appending at once can tear each
    // other's lines. The lock serialises the appends; it covers one byte far past any content, so
    // readers of the file are never refused.
    OVERLAPPED far_past_the_end{};
    far_past_the_end.OffsetHigh = 0x7FFFFFFF;
    const bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &far_past_the_end);
    DWORD written = 0;
    const bool wrote = locked && WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    if (locked) UnlockFileEx(file, 0, 1, 0, &far_past_the_end);
    return CloseHandle(file) && wrote;
}

// main's own argv is in the ANSI code page; the wide command line holds every character.
std::vector<std::string> own_arguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 0; wide && index < count; ++index) arguments.push_back(to_utf8(wide[index]));
    LocalFree(wide);
    return arguments;
}

// Text mode would turn every "\n" written into "\r\n".
void use_binary_standard_streams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
