#pragma once

// The part of unpacking that differs by system: how entry names cross between libarchive and the
// system's paths (bytes on POSIX, UTF-16 on Windows).

#include <filesystem>
#include <optional>
#include <string>

struct archive_entry;

// The entry's path as UTF-8 text where the system can tell; absent when it cannot be read.
std::optional<std::string> entry_path_text(archive_entry* entry);

// The hardlink target likewise; absent when the entry is no hardlink.
std::optional<std::string> entry_hardlink_text(archive_entry* entry);

// Points the entry at `name` below `root`. False, and nothing set, when the whole path is too long for the
// writer to reach safely on this system.
bool set_entry_destination(archive_entry* entry, const std::filesystem::path& root, const std::string& name);
