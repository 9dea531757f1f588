#pragma once

#include <optional>
#include <string>

// Sets a variable of this process's own environment, or removes it given nothing; children inherit it.
void set_environment_variable(const std::string& name, const std::optional<std::string>& value);
