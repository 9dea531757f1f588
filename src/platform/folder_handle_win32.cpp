/*
 * Holds a folder as an open handle together with its path, and does the steps below it by path.
 * Each child folder or file is opened on its own handle with FILE_FLAG_OPEN_REPARSE_POINT and its
 * attributes checked there, so a reparse point is refused instead of followed. A held folder is
 * open without delete sharing, so its name keeps leading to it while the handle lives. File and
 * tree removals and renames go through the path-based functions of file_system, which open each
 * entry itself.
 */
#include "platform/folder_handle.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/utf16.h"
#include "platform/utf8_path.h"
#include "platform/windows_error.h"
#include "platform/windows_path.h"

namespace {

// ERROR_STOPPED_ON_SYMLINK, which the MinGW headers lack.
constexpr DWORD kStoppedOnLink = 681;

// The reparse point attribute marks symbolic links and junctions alike, so both count as links.
bool is_link(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
bool is_folder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Read from the open handle, so the attributes belong to what was opened and not to whatever the
// name leads to later.
Result<DWORD> attributes_of(HANDLE entry) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(entry, &information)) return last_windows_error();
    return information.dwFileAttributes;
}

// Without delete sharing, so the folder keeps its name while it is held.
HANDLE open_entry(const std::filesystem::path& path, DWORD access, DWORD flags) {
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder at all; callers add
    // FILE_FLAG_OPEN_REPARSE_POINT to open a link itself. The raw handle is the caller's to close.
    return CreateFileW(api_path(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

}  // namespace

FolderHandle::FolderHandle(HANDLE handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

// The moved-from handle is left as INVALID_HANDLE_VALUE, so only one destructor closes the handle.
FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)), path_(std::move(other.path_)) {}

FolderHandle::~FolderHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

Result<FolderHandle> FolderHandle::open(const std::filesystem::path& path) {
    // Flags 0: links in the path the user gave are followed.
    const HANDLE folder = open_entry(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, 0);
    if (folder == INVALID_HANDLE_VALUE) return last_windows_error();
    // Wrapped before the checks, so each early return below closes the handle.
    FolderHandle held(folder, path);
    const auto attributes = attributes_of(folder);
    if (!attributes) return std::unexpected(attributes.error());
    // Backup semantics open a file as well, so a non-folder is refused by its attributes, with the
    // system's text for ERROR_DIRECTORY.
    if (!is_folder(*attributes)) return std::unexpected(windows_error_text(ERROR_DIRECTORY));
    return held;
}

Result<FolderHandle> FolderHandle::open_folder(std::string_view name) const {
    const std::filesystem::path child = path_ / path_from_utf8(name);
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link at the name itself, so its attributes show the
    // reparse point and it is refused below rather than entered.
    const HANDLE folder = open_entry(child, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
    if (folder == INVALID_HANDLE_VALUE) return last_windows_error();
    // The child's path is the parent's path plus the name, and `held` owns the handle so each
    // refusal closes it.
    FolderHandle held(folder, child);
    const auto attributes = attributes_of(folder);
    if (!attributes) return std::unexpected(attributes.error());
    if (is_link(*attributes)) return std::unexpected(std::string(name) + " is a link, not a folder");
    if (!is_folder(*attributes)) return std::unexpected(std::string(name) + " is not a folder");
    return held;
}

Result<FolderHandle> FolderHandle::open_or_create_folder(std::string_view name, bool* created) const {
    // An existing entry of any kind passes here; open_folder then refuses it unless it is a real
    // folder, so `created` is true only when this call made the folder.
    const bool made = CreateDirectoryW(api_path(path_ / path_from_utf8(name)).c_str(), nullptr) != 0;
    if (!made && GetLastError() != ERROR_ALREADY_EXISTS) return last_windows_error();
    if (created != nullptr) *created = made;
    return open_folder(name);
}

// The mode has no effect; anything standing at the name makes CreateDirectoryW fail.
Result<void> FolderHandle::create_folder(std::string_view name, unsigned) const {
    return ::create_folder(path_ / path_from_utf8(name));
}

EntryKind FolderHandle::kind_of(std::string_view name) const {
    // Goes by path, so the name is looked up again below path_ rather than through the held
    // handle.
    return entry_kind_no_follow(path_ / path_from_utf8(name));
}

Result<std::vector<std::string>> FolderHandle::names() const {
    WIN32_FIND_DATAW found{};
    // FindExInfoBasic leaves the short names out and FIND_FIRST_EX_LARGE_FETCH asks for larger
    // batches; each name is converted to UTF-8.
    const HANDLE search = FindFirstFileExW(api_path(path_ / L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    std::vector<std::string> names;
    if (search == INVALID_HANDLE_VALUE) {
        // Not even "." matched: a drive's empty root.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return names;
        return last_windows_error();
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(to_utf8(name));
    } while (FindNextFileW(search, &found));
    // Read before FindClose, which may set the last error itself; only ERROR_NO_MORE_FILES means
    // the listing ended normally.
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) return std::unexpected(windows_error_text(error));
    return names;
}

// Delete sharing lets others rename or remove the file while it is being read.
Result<InputFile> FolderHandle::open_file(std::string_view name) const {
    // Backup semantics open a folder too, so that it is refused by what it is.
    const HANDLE file = CreateFileW(api_path(path_ / path_from_utf8(name)).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return last_windows_error();
    // Given size 0 for now, so the handle is owned and closed by every refusal below; the real
    // size is set only after the checks pass.
    InputFile input(file, 0);
    const auto attributes = attributes_of(file);
    if (!attributes) return std::unexpected(attributes.error());
    // FILE_FLAG_OPEN_REPARSE_POINT opened the link itself, so it is refused with the system's text
    // for stopping on a symbolic link.
    if (is_link(*attributes)) return std::unexpected(windows_error_text(kStoppedOnLink));
    // GetFileType turns away pipes, consoles and other devices, which are not regular files
    // either.
    if (is_folder(*attributes) || GetFileType(file) != FILE_TYPE_DISK) {
        return std::unexpected(std::string(name) + " is not a regular file");
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return last_windows_error();
    input.size_ = static_cast<std::uint64_t>(size.QuadPart);
    return input;
}

Result<OutputFile> FolderHandle::create_file(std::string_view name, unsigned) const {
    // The mode has no effect here; refusing whatever already stands at the name is left to
    // OutputFile::create_new.
    return OutputFile::create_new(path_ / path_from_utf8(name));
}

Result<void> FolderHandle::remove_file(std::string_view name) const {
    // The path-based remove_file opens the entry itself, never a link's target, and refuses a real
    // folder.
    return ::remove_file(path_ / path_from_utf8(name));
}

Result<void> FolderHandle::remove_tree(std::string_view name) const {
    // The path-based remove_tree opens each entry itself and removes a link found anywhere below
    // without following it.
    return ::remove_tree(path_ / path_from_utf8(name));
}

Result<void> FolderHandle::remove_empty_folder(std::string_view name) const {
    // RemoveDirectoryW fails on a folder that still has entries.
    if (!RemoveDirectoryW(api_path(path_ / path_from_utf8(name)).c_str())) return last_windows_error();
    return {};
}

Result<void> FolderHandle::rename(std::string_view from, const FolderHandle& target, std::string_view to) const {
    // Goes by both paths with MOVEFILE_REPLACE_EXISTING, so an existing file at the destination is
    // replaced.
    return rename_entry(path_ / path_from_utf8(from), target.path_ / path_from_utf8(to));
}
