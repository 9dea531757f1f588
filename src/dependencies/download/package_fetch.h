#pragma once

// The work on one crates.io package: check its lock-file values, reuse or download its archive under
// D/N/V, verify it against the lock-file checksum and unpack it into D/N/V/package.

#include <cstddef>
#include <string>

#include "common/result.h"
#include "dependencies/download/download_records.h"
#include "platform/folder_handle.h"
#include "platform/http_client.h"

// True when this call downloaded the archive, false when a verified archive was already on disk (even if
// the package then had to be unpacked again). `static_files` is the registry's static file host, without
// a trailing "/". `total` and `index` go into every progress record sent here. Every folder below
// `dependencies_folder` is entered without following a link; a failed call removes the folders it made
// when they are empty again.
Result<bool> download_package(HttpClient& client, const std::string& static_files,
                              const FolderHandle& dependencies_folder, const LockPackage& package,
                              const ProgressSender& progress, std::size_t total, std::size_t index);
