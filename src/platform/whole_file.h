#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"

// The file's bytes; errors are the system's descriptions.
Result<std::string> read_whole_file(const std::filesystem::path& path);
