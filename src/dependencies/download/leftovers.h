#pragma once

// The staging folders and temporary downloads of a package's version folder, and their clearing.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/folder_handle.h"

// The staging folder the process unpacks into; `unique` (digits) tells its unpacks apart.
std::string staging_folder_name(std::uint64_t process, std::string_view unique);

// The file the process streams a download of the archive into.
std::string temporary_download_name(std::string_view archive_name, std::uint64_t process);

// Removes from the version folder the staging folders and temporary downloads of the archive that this
// process or one that is no longer running left there; another running process's stay. What cannot be
// removed stays for the next run.
void clear_leftovers(const FolderHandle& version_folder, std::string_view archive_name);
