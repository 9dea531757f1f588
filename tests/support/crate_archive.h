#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Entry types beyond regular files, for archives that try to escape their folder.
enum class ArchiveEntryType { File, Folder, Symlink, Hardlink, CharacterDevice };

struct ArchiveFile {
    // Inside the archive, top folder included, such as "serde-1.0.0/Cargo.toml".
    std::string path;
    std::string contents;
    ArchiveEntryType type = ArchiveEntryType::File;
    // Where a symlink or hardlink points.
    std::string link;
    unsigned mode = 0644;
    // When not 0, a sparse file of this size whose only data are the contents, at its start.
    std::uint64_t sparse_size = 0;
};

// A gzip-compressed tar archive of the entries, shaped as crates.io serves a package.
std::string crate_archive(const std::vector<ArchiveFile>& files);
