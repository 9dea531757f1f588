#pragma once

// A folder held open, for work below a folder whose contents came from outside (a cloned project). Each
// child folder is entered without following a link, and everything done inside goes through the open
// folder rather than through the names that led to it, so a link found on the way, or swapped in later,
// is refused instead of followed. Names are single UTF-8 components. Errors are the system's
// descriptions, except for the refusals, which say what stands there.
//
// On POSIX every step is relative to the folder's descriptor. On Windows the steps go by path, each child
// checked on its own opened handle for a reparse point; a folder held here is open without delete
// sharing, so it cannot be renamed or removed meanwhile.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/file_system.h"
#include "platform/plain_file.h"

class FolderHandle {
public:
    // The folder at the path, links in it followed: the user chose it.
    static Result<FolderHandle> open(const std::filesystem::path& path);

    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) = delete;
    FolderHandle(const FolderHandle&) = delete;
    ~FolderHandle();

    // An existing child folder; a link or anything else at the name is refused.
    Result<FolderHandle> open_folder(std::string_view name) const;
    // The child folder, made first when nothing stands there; `created` (when given) says whether this
    // call made it.
    Result<FolderHandle> open_or_create_folder(std::string_view name, bool* created = nullptr) const;
    // One new child folder; nothing may stand at the name. `mode` is the POSIX permission bits, under the
    // umask (Windows has none).
    Result<void> create_folder(std::string_view name, unsigned mode = 0777) const;

    // What stands at the name itself; a link is `Other`.
    EntryKind kind_of(std::string_view name) const;
    // The names of every entry inside, without "." and "..", in no particular order.
    Result<std::vector<std::string>> names() const;

    // A regular file opened for reading; a link at the name is refused.
    Result<InputFile> open_file(std::string_view name) const;
    // A new file: anything standing at the name, a link or a hard link to a file elsewhere included, makes
    // it fail rather than be written through. `mode` as for create_folder. It may be read and renamed
    // while it is open.
    Result<OutputFile> create_file(std::string_view name, unsigned mode = 0666) const;

    // The entry itself, never what a link leads to; a folder is refused.
    Result<void> remove_file(std::string_view name) const;
    // The entry and, for a folder, everything inside, as remove_tree does.
    Result<void> remove_tree(std::string_view name) const;
    // The child folder, only when it is empty.
    Result<void> remove_empty_folder(std::string_view name) const;
    // Moves the entry to `to` in `target` on the same file system, replacing a file there.
    Result<void> rename(std::string_view from, const FolderHandle& target, std::string_view to) const;

    // A path to this folder for code that takes only paths. On Linux it leads through the open descriptor
    // (/proc/self/fd/N), not through the names; on Windows it is the folder's path.
    const std::filesystem::path& path() const { return path_; }

private:
    FolderHandle(PlainFileHandle handle, std::filesystem::path path);

    PlainFileHandle handle_;
    std::filesystem::path path_;
};
