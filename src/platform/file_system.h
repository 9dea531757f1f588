#pragma once

// File-system steps that care whether a link is followed. Errors are the system's descriptions.

#include <filesystem>

#include "common/result.h"

enum class EntryKind { Missing, RegularFile, Folder, Other };

// What the path leads to, links followed; an entry that cannot be examined counts as missing.
EntryKind entry_kind(const std::filesystem::path& path);

// What stands at the path itself: a link is `Other`, and so is an entry that cannot be examined, so
// removing it reports why.
EntryKind entry_kind_no_follow(const std::filesystem::path& path);

// The folder and any missing parents; an existing folder is accepted.
Result<void> create_folders(const std::filesystem::path& path);

// One new folder; its parent must exist and nothing may stand at the path.
Result<void> create_folder(const std::filesystem::path& path);

// Removes the entry itself, never what a link leads to.
Result<void> remove_file(const std::filesystem::path& path);

// Removes the entry and, for a folder, everything inside it. A link found at the path or inside is removed
// itself; what it points to is left alone.
Result<void> remove_tree(const std::filesystem::path& path);

// Moves an entry to a new name on the same file system.
Result<void> rename_entry(const std::filesystem::path& from, const std::filesystem::path& to);

// The absolute path with every link and "." or ".." resolved.
Result<std::filesystem::path> real_path(const std::filesystem::path& path);
