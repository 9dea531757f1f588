#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

std::string os_error(int error = errno) { return std::strerror(error); }

EntryKind kind_of(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return EntryKind::RegularFile;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

// Empties the folder open at `folder` (closed here). Every step names entries relative to an open folder
// and opens folders with O_NOFOLLOW, so a link swapped in meanwhile is never entered.
Result<void> empty_folder(int folder) {
    DIR* listing = fdopendir(folder);
    if (listing == nullptr) {
        const int error = errno;
        close(folder);
        return std::unexpected(os_error(error));
    }
    Result<void> outcome;
    errno = 0;
    while (const dirent* item = readdir(listing)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            outcome = std::unexpected(os_error());
            break;
        }
        if (S_ISDIR(status.st_mode)) {
            const int inner = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner < 0) {
                outcome = std::unexpected(os_error());
                break;
            }
            if (outcome = empty_folder(inner); !outcome) break;
        }
        if (unlinkat(folder, name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0) {
            outcome = std::unexpected(os_error());
            break;
        }
        errno = 0;
    }
    if (outcome && errno != 0) outcome = std::unexpected(os_error());
    closedir(listing);
    return outcome;
}

}  // namespace

EntryKind entry_kind(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return EntryKind::Missing;
    return kind_of(status);
}

EntryKind entry_kind_no_follow(const std::filesystem::path& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Other;
    }
    if (S_ISLNK(status.st_mode)) return EntryKind::Other;
    return kind_of(status);
}

Result<void> create_folders(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return std::unexpected(error.message());
    return {};
}

Result<void> create_folder(const std::filesystem::path& path) {
    if (mkdir(path.c_str(), 0777) != 0) return std::unexpected(os_error());
    return {};
}

Result<void> remove_file(const std::filesystem::path& path) {
    if (unlink(path.c_str()) != 0) return std::unexpected(os_error());
    return {};
}

Result<void> remove_tree(const std::filesystem::path& path) {
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        // Not a folder of its own (a file, a link, anything else): the entry alone goes.
        if (errno == ENOTDIR || errno == ELOOP) return remove_file(path);
        return std::unexpected(os_error());
    }
    if (auto emptied = empty_folder(folder); !emptied) return emptied;
    if (rmdir(path.c_str()) != 0) return std::unexpected(os_error());
    return {};
}

Result<void> rename_entry(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (rename(from.c_str(), to.c_str()) != 0) return std::unexpected(os_error());
    return {};
}

Result<std::filesystem::path> real_path(const std::filesystem::path& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::unexpected(os_error());
    std::filesystem::path result = resolved;
    std::free(resolved);
    return result;
}
