#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/test_files.h"

// Every entry below the folder, links not followed: its kind, and a regular file's contents or a link's
// target. Two snapshots are equal when nothing below the folder changed.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Lexically: std::filesystem::relative would resolve a link to where it leads.
        const std::string relative = entry.path().lexically_relative(folder).generic_string();
        if (entry.is_symlink()) {
            entries[relative] = "link to " + std::filesystem::read_symlink(entry.path()).generic_string();
        } else if (entry.is_regular_file()) {
            entries[relative] = "file " + read_file(entry.path());
        } else {
            entries[relative] = entry.is_directory() ? "folder" : "other";
        }
    }
    return entries;
}
