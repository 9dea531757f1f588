#pragma once

// One package archive streamed from the registry's file host and verified before it takes its place.

#include <cstddef>
#include <string>

#include "common/result.h"
#include "dependencies/download/download_records.h"
#include "platform/folder_handle.h"
#include "platform/http_client.h"

// Streams the body at `url` into `temporary_name` in `folder`, verifies it against the package's checksum
// and renames it over `archive_name` there, so an archive already in place stays until a verified one
// replaces it. Leaves the temporary file behind on failure; the caller removes it.
Result<void> download_archive(HttpClient& client, const std::string& url, const ProgressSender& progress,
                              std::size_t total, std::size_t index, const std::string& label,
                              const FolderHandle& folder, const std::string& temporary_name,
                              const LockPackage& package, const std::string& archive_name);
