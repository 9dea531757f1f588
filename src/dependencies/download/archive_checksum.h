#pragma once

// The SHA-256 check of an archive on disk.

#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/folder_handle.h"

// Whether the SHA-256 of the file in `folder` equals the expected hexadecimal text, letter case ignored.
// A link at the name is refused.
Result<bool> sha256_file_matches(const FolderHandle& folder, const std::string& file_name, std::string_view expected);
