#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/folder_names_posix.h"
#include "platform/unique_fd_posix.h"

namespace {

std::string os_error(int error = errno) { return std::strerror(error); }

EntryKind kind_of(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return EntryKind::RegularFile;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

Result<Identity> identity_of(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return std::unexpected(os_error());
    return Identity{status.st_dev, status.st_ino};
}

// Removes everything in the open folder but its folders, whose names it returns. The folder stays open.
Result<std::vector<std::string>> remove_all_but_folders(int folder) {
    auto names = folder_names(folder);
    if (!names) return std::unexpected(names.error());
    std::vector<std::string> folders;
    for (std::string& name : *names) {
        struct stat status {};
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(os_error());
        if (S_ISDIR(status.st_mode)) {
            folders.push_back(std::move(name));
        } else if (unlinkat(folder, name.c_str(), 0) != 0) {
            return std::unexpected(os_error());
        }
    }
    return folders;
}

// A folder on the way down from the top of the tree, with its subfolders still to be removed.
struct Level {
    std::string name;
    Identity identity;
    std::vector<std::string> subfolders;
};

// Empties the open folder with no more than two descriptors open however deep the tree is: only the
// folder being emptied stays open, and the way back up goes through "..", checked to lead to the folder
// that was left. Entries are named relative to an open folder and folders opened with O_NOFOLLOW, so a
// link, also one swapped in meanwhile, is removed itself and never entered.
Result<void> empty_folder(UniqueFd current) {
    std::vector<Level> levels;
    const auto descend = [&](std::string name) -> Result<void> {
        auto identity = identity_of(current.get());
        if (!identity) return std::unexpected(identity.error());
        auto subfolders = remove_all_but_folders(current.get());
        if (!subfolders) return std::unexpected(subfolders.error());
        levels.push_back({std::move(name), *identity, std::move(*subfolders)});
        return {};
    };
    if (auto entered = descend({}); !entered) return entered;
    while (true) {
        Level& level = levels.back();
        if (!level.subfolders.empty()) {
            std::string name = std::move(level.subfolders.back());
            level.subfolders.pop_back();
            UniqueFd child(openat(current.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!child) {
                // No longer a folder since it was listed: the entry itself goes.
                if (errno != ENOTDIR && errno != ELOOP) return std::unexpected(os_error());
                if (unlinkat(current.get(), name.c_str(), 0) != 0) return std::unexpected(os_error());
                continue;
            }
            current = std::move(child);
            if (auto entered = descend(std::move(name)); !entered) return entered;
            continue;
        }
        if (levels.size() == 1) return {};
        UniqueFd parent(openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!parent) return std::unexpected(os_error());
        const auto identity = identity_of(parent.get());
        if (!identity) return std::unexpected(identity.error());
        if (*identity != levels[levels.size() - 2].identity) {
            return std::unexpected(std::string("a folder was moved out of the tree while it was being removed"));
        }
        current = std::move(parent);
        if (unlinkat(current.get(), level.name.c_str(), AT_REMOVEDIR) != 0) return std::unexpected(os_error());
        levels.pop_back();
    }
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
    UniqueFd folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        // Not a folder of its own (a file, a link, anything else): the entry alone goes.
        if (errno == ENOTDIR || errno == ELOOP) return remove_file(path);
        return std::unexpected(os_error());
    }
    if (auto emptied = empty_folder(std::move(folder)); !emptied) return emptied;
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
