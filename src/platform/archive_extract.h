#pragma once

// Safe unpacking of gzip-compressed tar archives.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/result.h"
#include "platform/folder_handle.h"
#include "platform/plain_file.h"

// Whether an entry path (or hardlink target) of an archive names a place below the folder it is unpacked
// into: not empty, no leading "/" or "\", no drive prefix and no "." or ".." component.
bool is_contained_entry_path(std::string_view path);

// How many folder levels an entry path spans: its non-empty components, the top folder included.
std::size_t entry_path_depth(std::string_view path);

// What one archive may unpack to.
struct UnpackLimits {
    // The declared sizes of its regular files together, counted before each is written.
    std::uint64_t bytes = 0;
    // Its entries, the skipped ones included.
    std::uint64_t entries = 0;
    // The levels of any one entry path.
    std::size_t depth = 0;
};

// Unpacks the gzip-compressed tar stream read from `archive` into `folder`. Only regular files and folders
// are written, each created new below the held folder one component at a time, never through a link;
// links and special entries are skipped. Permissions keep the owner, group and other bits under the umask;
// folders stay open to their owner so the result can be removed. The error is the unpacker's description,
// also when the archive passes one of the limits, an entry path is not contained or too long for the
// system, or any write fails (a full disk included). Every file and folder it opened is closed when it
// returns, on every path.
Result<void> unpack_tar_gz(InputFile& archive, const FolderHandle& folder, const UnpackLimits& limits);
