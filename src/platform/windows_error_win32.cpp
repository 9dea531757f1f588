#include "platform/windows_error.h"

#include <windows.h>

#include "platform/utf16.h"

std::string windows_error_text(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0) return "Windows error " + std::to_string(error);
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.remove_suffix(1);
    std::string utf8 = to_utf8(text);
    LocalFree(buffer);
    return utf8;
}

std::unexpected<std::string> last_windows_error() { return std::unexpected(windows_error_text(GetLastError())); }
