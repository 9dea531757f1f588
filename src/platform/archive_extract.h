#pragma once

// Safe unpacking of gzip-compressed tar archives.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/result.h"
#include "platform/plain_file.h"

// Whether an entry path (or hardlink target) of an archive stays below the folder it is unpacked into:
// not empty, no leading "/" or "\", no drive prefix and no ".." component.
bool is_contained_entry_path(std::string_view path);

// Unpacks the gzip-compressed tar stream read from `archive` into `folder`, an existing folder. Only
// regular files and folders are written, each below `folder`; links and special entries are skipped.
// Permissions keep the owner, group and other bits under the umask; folders stay open to their owner so
// the result can be removed. The error is the unpacker's description, also when the unpacked bytes
// exceed `max_unpacked_bytes` or an entry path is not contained or too long for the system.
Result<void> unpack_tar_gz(InputFile& archive, const std::filesystem::path& folder, std::uint64_t max_unpacked_bytes);
