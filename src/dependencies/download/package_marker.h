#pragma once

// The marker that tells a package folder unpacked whole from one that is not.

#include <string_view>

#include "common/result.h"
#include "platform/folder_handle.h"

// Records in the unpacked package folder that it was unpacked whole from the archive with this checksum:
// the file .tolvane-ok holding the checksum in lower case, in place of any entry of that name the archive
// carried.
Result<void> mark_package_complete(const FolderHandle& package, std::string_view checksum);

// Whether .tolvane-ok in the package folder is a regular file (a link is not followed) holding exactly
// this checksum, letter case ignored.
bool is_marked_complete(const FolderHandle& package, std::string_view checksum);
