/*
 * Reads a variable from the process environment and refuses any value that is not valid UTF-8.
 */
#include "platform/environment.h"

#include <cstdlib>

#include "platform/text.h"

std::optional<std::string> environment_variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value || !is_valid_utf8(value)) return std::nullopt;
    return std::string(value);
}
