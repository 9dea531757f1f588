#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Where the running program's own executable file is.
std::filesystem::path own_executable_path();

// Copies an executable so that it can be run at once, whatever other threads start meanwhile.
// Throws std::runtime_error when the copy fails.
void copy_executable(const std::filesystem::path& from, const std::filesystem::path& to);

// Opens a file as std::fopen does with `mode`, whatever characters its path holds.
std::FILE* open_file(const std::filesystem::path& path, const char* mode);

// The running program's arguments as UTF-8, the program's own name first.
std::vector<std::string> own_arguments(int argc, char** argv);

// Standard input and output pass bytes through unchanged, line ends included.
void use_binary_standard_streams();
