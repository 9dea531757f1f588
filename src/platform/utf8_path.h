#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The one crossing between our UTF-8 texts and the system's paths. std::filesystem::path's narrow
// constructor and string() use the ANSI code page on Windows, which cannot hold every name.

// A path from UTF-8 text, whatever the system's own narrow encoding is.
inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The path as UTF-8 text, whatever the system's own narrow encoding is.
inline std::string utf8_from_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
