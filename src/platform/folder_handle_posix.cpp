/*
 * Keeps a folder as an open descriptor and, once it is open, does each step relative to that
 * descriptor with the *at calls or through the descriptor's own path, so the names that led to the
 * folder are never looked up again. Child folders and files are opened with O_NOFOLLOW and then
 * checked on what was opened, so a link at a name is refused rather than entered. Each handle owns
 * its descriptor and closes it when destroyed; moving hands the descriptor over.
 */
#include "platform/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/folder_names_posix.h"
#include "platform/utf8_path.h"

namespace {

// Takes errno by default, so it has to be called before anything else that may change errno.
std::string os_error(int error = errno) { return std::strerror(error); }

// Why the name could not be entered as a folder: what stands there, where that is the reason.
std::string refusal(int folder, const std::string& name, int error) {
    struct stat status {};
    // Looks at the name itself, not through a link, after the open failed; when even this fails,
    // or a folder stands there after all, the original error is reported instead.
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode)) return name + " is a link, not a folder";
        if (!S_ISDIR(status.st_mode)) return name + " is not a folder";
    }
    return os_error(error);
}

// The number is the descriptor's own, so the path is valid only while this handle keeps the
// descriptor open, and it leads to the open folder even when the folder has been renamed.
std::filesystem::path descriptor_path(int descriptor) {
    return path_from_utf8("/proc/self/fd/" + std::to_string(descriptor));
}

}  // namespace

FolderHandle::FolderHandle(int handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

// The moved-from handle is left holding -1, so its destructor closes nothing and the descriptor is
// closed once.
FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}

FolderHandle::~FolderHandle() {
    if (handle_ >= 0) close(handle_);
}

// No O_NOFOLLOW here: links in the path the user gave are followed, while O_DIRECTORY still makes
// anything but a folder fail.
Result<FolderHandle> FolderHandle::open(const std::filesystem::path& path) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return std::unexpected(os_error());
    return FolderHandle(folder, descriptor_path(folder));
}

Result<FolderHandle> FolderHandle::open_folder(std::string_view name) const {
    const std::string text(name);
    // O_NOFOLLOW makes a link at the name fail instead of being entered, and O_DIRECTORY does the
    // same for any non-folder; refusal then says which of the two it was.
    const int folder = openat(handle_, text.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return std::unexpected(refusal(handle_, text, errno));
    return FolderHandle(folder, descriptor_path(folder));
}

Result<FolderHandle> FolderHandle::open_or_create_folder(std::string_view name, bool* created) const {
    const std::string text(name);
    // An existing entry of any kind passes here; open_folder then refuses it unless it is a real
    // folder, so `created` is true only when this call made the folder.
    const bool made = mkdirat(handle_, text.c_str(), 0777) == 0;
    if (!made && errno != EEXIST) return std::unexpected(os_error());
    if (created != nullptr) *created = made;
    return open_folder(name);
}

Result<void> FolderHandle::create_folder(std::string_view name, unsigned mode) const {
    // Fails with EEXIST when anything, a link included, stands at the name; the mode is further
    // narrowed by the umask.
    if (mkdirat(handle_, std::string(name).c_str(), static_cast<mode_t>(mode)) != 0) return std::unexpected(os_error());
    return {};
}

EntryKind FolderHandle::kind_of(std::string_view name) const {
    struct stat status {};
    // Only ENOENT counts as missing; any other failure, such as a permission error or a path part
    // that is not a folder, is Other.
    if (fstatat(handle_, std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
    }
    // Under AT_SYMLINK_NOFOLLOW a link is neither regular nor a folder, so it falls through to
    // Other.
    if (S_ISREG(status.st_mode)) return EntryKind::RegularFile;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

Result<std::vector<std::string>> FolderHandle::names() const { return folder_names(handle_); }

Result<InputFile> FolderHandle::open_file(std::string_view name) const {
    // Not blocking, so a pipe at the name is refused below instead of waiting for a writer; the flag does
    // nothing to a regular file.
    const int file = openat(handle_, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return std::unexpected(os_error());
    struct stat status {};
    // The type is checked on the opened descriptor rather than on the name, so what is read is
    // what was checked; errno is saved because close may change it.
    if (fstat(file, &status) != 0) {
        const int error = errno;
        close(file);
        return std::unexpected(os_error(error));
    }
    // Anything else that opened, such as a folder, a device or a pipe, is closed and refused.
    if (!S_ISREG(status.st_mode)) {
        close(file);
        return std::unexpected(std::string(name) + " is not a regular file");
    }
    // The size comes from the same fstat that checked the type.
    return InputFile(file, static_cast<std::uint64_t>(status.st_size));
}

Result<OutputFile> FolderHandle::create_file(std::string_view name, unsigned mode) const {
    // O_CREAT with O_EXCL fails when anything at all stands at the name, even a dangling link, so
    // an existing file is never opened and written through.
    const int file = openat(handle_, std::string(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(mode));
    if (file < 0) return std::unexpected(os_error());
    return OutputFile(file);
}

Result<void> FolderHandle::remove_file(std::string_view name) const {
    // Flag 0 makes unlinkat refuse a folder, and a link is removed itself.
    if (unlinkat(handle_, std::string(name).c_str(), 0) != 0) return std::unexpected(os_error());
    return {};
}

Result<void> FolderHandle::remove_tree(std::string_view name) const {
    // The descriptor path pins the parent; remove_tree itself never follows a link below it.
    return ::remove_tree(path_ / path_from_utf8(name));
}

Result<void> FolderHandle::remove_empty_folder(std::string_view name) const {
    // AT_REMOVEDIR removes only a folder, and only an empty one; a folder with entries fails with
    // the system's error.
    if (unlinkat(handle_, std::string(name).c_str(), AT_REMOVEDIR) != 0) return std::unexpected(os_error());
    return {};
}

Result<void> FolderHandle::rename(std::string_view from, const FolderHandle& target, std::string_view to) const {
    // Each name is relative to its own handle's descriptor, so the two folders may differ; an
    // existing file at the destination is replaced, and folders on different file systems make it
    // fail.
    if (renameat(handle_, std::string(from).c_str(), target.handle_, std::string(to).c_str()) != 0) {
        return std::unexpected(os_error());
    }
    return {};
}
