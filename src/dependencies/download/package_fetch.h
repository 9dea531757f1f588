#pragma once

// The work on one crates.io package: check its lock-file values, reuse or download its archive under
// D/N/V, verify it against the lock-file checksum and unpack it into D/N/V/package.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"
#include "dependencies/download/download_records.h"
#include "platform/folder_handle.h"
#include "platform/http_client.h"

// Whether the text may serve as one folder name: one ordinary path component of ASCII letters, digits,
// "-", "_", "." and "+" (so not ".", "..", empty, or anything with a separator or drive prefix).
bool is_safe_name(std::string_view text);

// Exactly 64 hexadecimal digits, either case.
bool is_checksum_text(std::string_view text);

// Whether the two texts are the same, letter case ignored.
bool same_checksum(std::string_view a, std::string_view b);

// The text with its letters in lower case.
std::string lower_case_checksum(std::string_view text);

// True when this call downloaded the archive, false when a verified archive was already on disk (even if
// the package then had to be unpacked again). `static_files` is the registry's static file host, without
// a trailing "/". `total` and `index` go into every progress record sent here. Every folder below
// `dependencies_folder` is entered without following a link; a failed call removes the folders it made
// when they are empty again.
Result<bool> download_package(HttpClient& client, const std::string& static_files,
                              const FolderHandle& dependencies_folder, const LockPackage& package,
                              const ProgressSender& progress, std::size_t total, std::size_t index);

// Streams the body at `url` into `temporary_name` in `folder`, verifies it against the package's checksum
// and renames it over `archive_name` there, so an archive already in place stays until a verified one
// replaces it. Leaves the temporary file behind on failure; the caller removes it.
Result<void> download_archive(HttpClient& client, const std::string& url, const ProgressSender& progress,
                              std::size_t total, std::size_t index, const std::string& label,
                              const FolderHandle& folder, const std::string& temporary_name,
                              const LockPackage& package, const std::string& archive_name);

// Whether the SHA-256 of the file in `folder` equals the expected hexadecimal text, letter case ignored.
// A link at the name is refused.
Result<bool> sha256_file_matches(const FolderHandle& folder, const std::string& file_name, std::string_view expected);

// Unpacks the gzip-compressed tar archive into a fresh staging folder inside `version_folder`, marks its
// top folder (the archive name less ".crate") complete for `checksum` and moves it to
// version_folder/package. The staging folder is removed on every path; when that alone fails, the package
// stands and the failure goes to the log.
Result<void> extract_archive(const FolderHandle& version_folder, const std::string& archive_name,
                             std::string_view checksum);

// Records in the unpacked package folder that it was unpacked whole from the archive with this checksum:
// the file .tolvane-ok holding the checksum in lower case, in place of any entry of that name the archive
// carried.
Result<void> mark_package_complete(const FolderHandle& package, std::string_view checksum);

// Whether .tolvane-ok in the package folder is a regular file (a link is not followed) holding exactly
// this checksum, letter case ignored.
bool is_marked_complete(const FolderHandle& package, std::string_view checksum);

// The staging folder the process unpacks into; `unique` (digits) tells its unpacks apart.
std::string staging_folder_name(std::uint64_t process, std::string_view unique);

// The file the process streams a download of the archive into.
std::string temporary_download_name(std::string_view archive_name, std::uint64_t process);

// Removes from the version folder the staging folders and temporary downloads of the archive that this
// process or one that is no longer running left there; another running process's stay. What cannot be
// removed stays for the next run.
void clear_leftovers(const FolderHandle& version_folder, std::string_view archive_name);
