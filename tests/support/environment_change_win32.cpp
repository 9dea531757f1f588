#include "support/environment_change.h"

#include <windows.h>

#include "platform/utf16.h"

// The process's own block, which GetEnvironmentVariableW and CreateProcessW read.
void set_environment_variable(const std::string& name, const std::optional<std::string>& value) {
    const std::wstring wide_value = value ? to_utf16(*value) : std::wstring();
    SetEnvironmentVariableW(to_utf16(name).c_str(), value ? wide_value.c_str() : nullptr);
}
