#pragma once

// The one crossing between our UTF-8 texts and the system's paths. std::filesystem::path's narrow
// constructor reads the ANSI code page on Windows, which cannot hold every name.

#include <filesystem>
#include <string>
#include <string_view>

// A path from UTF-8 text. On Windows invalid UTF-8 comes out as U+FFFD; on POSIX the bytes are the name.
std::filesystem::path path_from_utf8(std::string_view text);

// The path as UTF-8 text. On Windows unpaired surrogates come out as U+FFFD; on POSIX the name's bytes.
std::string utf8_from_path(const std::filesystem::path& path);
