#pragma once

// The part of unpacking that differs by system: how entry names cross between libarchive and the
// system's paths (bytes on POSIX, UTF-16 on Windows), and what separates their components.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct archive_entry;

// The entry's path as UTF-8 text where the system can tell; absent when it cannot be read.
std::optional<std::string> entry_path_text(archive_entry* entry);

// The hardlink target likewise; absent when the entry is no hardlink.
std::optional<std::string> entry_hardlink_text(archive_entry* entry);

// "/", and on Windows "\" too.
std::string_view entry_path_separators();

// Whether `name` below `root` makes a path short enough for this system's programs to reach.
bool fits_system_path(const std::filesystem::path& root, std::string_view name);
