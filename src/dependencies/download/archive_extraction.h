#pragma once

// Unpacking a verified archive into its package folder.

#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/folder_handle.h"

// Unpacks the gzip-compressed tar archive into a fresh staging folder inside `version_folder`, marks its
// top folder (the archive name less ".crate") complete for `checksum` and moves it to
// version_folder/package. The staging folder is removed on every path; when that alone fails, the package
// stands and the failure goes to the log.
Result<void> extract_archive(const FolderHandle& version_folder, const std::string& archive_name,
                             std::string_view checksum);
