#pragma once

// Small file and text helpers that many tests share.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/sha256.h"
#include "platform/utf8_path.h"
#include "support/temp_folder.h"

// A folder name in Latin, Cyrillic and CJK letters, which no legacy ANSI code page of Windows holds together.
inline const std::string unicode_folder_name = "prüfung-проверка-試験";

// Writes the bytes, creating the folders above the file first.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), {}};
}

// Entries below the folder whose names start with ".", as temporary files and folders do.
inline std::vector<std::string> hidden_entries(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (utf8_from_path(it->path().filename()).starts_with(".")) found.push_back(utf8_from_path(it->path()));
    }
    return found;
}

inline std::string sha256_hex(std::string_view bytes) {
    Sha256 digest;
    digest.update(bytes);
    return digest.finish_hex();
}

inline std::string upper_case(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

// Whether this system lets the tests make symbolic links (wine, for one, does not).
inline bool symbolic_links_work() {
    static const bool works = [] {
        const TempFolder folder("tolvane-link-probe");
        std::error_code error;
        std::filesystem::create_symlink(folder.path() / "target", folder.path() / "link", error);
        return !error;
    }();
    return works;
}
