#pragma once

#include <optional>
#include <string>

// The variable's value when it is set and valid Unicode.
std::optional<std::string> environment_variable(const std::string& name);
