#pragma once

#include <cstdint>
#include <optional>
#include <string>

// "Some(101)" for an exit code, "None" for a process that has none.
std::string optional_exit_code_text(std::optional<std::int32_t> exit_code);
