#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Where the running program's own executable file is.
std::filesystem::path own_executable_path();

// Copies an executable so that it can be run at once, whatever other threads start meanwhile.
// Throws std::runtime_error when the copy fails.
void copy_executable(const std::filesystem::path& from, const std::filesystem::path& to);

// Appends the bytes to the file, made if missing, in one write at its end that no other process's
// append can split or overwrite.
bool append_to_file(const std::filesystem::path& path, std::string_view bytes);

// The running program's arguments as UTF-8, the program's own name first.
std::vector<std::string> own_arguments(int argc, char** argv);

// Standard input and output pass bytes through unchanged, line ends included.
void use_binary_standard_streams();
