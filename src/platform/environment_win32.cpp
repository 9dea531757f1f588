#include "platform/environment.h"

#include <windows.h>

#include "platform/utf16.h"

namespace {

// Unpaired surrogates make a value invalid Unicode, as invalid UTF-8 does elsewhere.
bool is_valid_utf16(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    return size == 0 ||
           WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, nullptr, 0, nullptr, nullptr) != 0;
}

}  // namespace

std::optional<std::string> environment_variable(const std::string& name) {
    const std::wstring wide_name = to_utf16(name);
    std::wstring value(256, L'\0');
    while (true) {
        // A set but empty variable also gives 0, and leaves the last error alone.
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        // A length that does not fit counts the terminating NUL; the value may grow meanwhile, so this repeats.
        const bool fits = length < value.size();
        value.resize(length);
        if (fits) break;
    }
    if (!is_valid_utf16(value)) return std::nullopt;
    return to_utf8(value);
}
