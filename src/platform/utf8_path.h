#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A path from UTF-8 text, whatever the system's own narrow encoding is.
inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
