#include "platform/file_system.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows_error.h"
#include "platform/windows_path.h"

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle owned(HANDLE handle) { return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

bool is_link(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

bool is_real_folder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !is_link(attributes); }

EntryKind kind_of(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::RegularFile;
}

// The entry itself, a link never followed, opened to be listed, examined and removed. Others may not
// move or delete it while it is open, so it cannot be swapped for a link meanwhile.
Handle open_itself(const std::wstring& name) {
    return owned(CreateFileW(name.c_str(), DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// What the path leads to, links followed, opened without access to its contents: only its attributes and
// name are read.
Handle open_followed(const std::filesystem::path& path) {
    return owned(CreateFileW(api_path(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

Result<DWORD> attributes_of(HANDLE entry) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(entry, &information)) return last_windows_error();
    return information.dwFileAttributes;
}

// Removes the open entry when it is closed. A read-only file loses that mark first: as on POSIX, the
// file's own permissions do not keep it from being removed.
Result<void> remove_when_closed(HANDLE entry, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        !is_link(attributes)) {
        const DWORD kept = attributes & ~FILE_ATTRIBUTE_READONLY;
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
        if (!SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic)) return last_windows_error();
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition)) {
        return last_windows_error();
    }
    return {};
}

std::wstring child_of(const std::wstring& folder, std::wstring_view name) {
    return folder + (folder.ends_with(L'\\') ? L"" : L"\\") + std::wstring(name);
}

Result<void> remove_entry_tree(const std::wstring& name);

// Removes everything inside the open folder, each entry opened itself.
Result<void> empty_folder(HANDLE folder, const std::wstring& name) {
    // On the heap: deep trees recurse once per level.
    std::vector<LONGLONG> buffer(8192);
    while (true) {
        if (!GetFileInformationByHandleEx(folder, FileIdBothDirectoryInfo, buffer.data(),
                                          static_cast<DWORD>(buffer.size() * sizeof(LONGLONG)))) {
            if (GetLastError() == ERROR_NO_MORE_FILES) return {};
            return last_windows_error();
        }
        auto* item = reinterpret_cast<const std::byte*>(buffer.data());
        while (true) {
            const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(item);
            const std::wstring_view entry_name(entry.FileName, entry.FileNameLength / sizeof(wchar_t));
            if (entry_name != L"." && entry_name != L"..") {
                if (auto removed = remove_entry_tree(child_of(name, entry_name)); !removed) return removed;
            }
            if (entry.NextEntryOffset == 0) break;
            item += entry.NextEntryOffset;
        }
    }
}

Result<void> remove_entry_tree(const std::wstring& name) {
    const Handle entry = open_itself(name);
    if (!entry) return last_windows_error();
    const auto attributes = attributes_of(entry.get());
    if (!attributes) return std::unexpected(attributes.error());
    if (is_real_folder(*attributes)) {
        if (auto emptied = empty_folder(entry.get(), name); !emptied) return emptied;
    }
    return remove_when_closed(entry.get(), *attributes);
}

}  // namespace

EntryKind entry_kind(const std::filesystem::path& path) {
    const Handle entry = open_followed(path);
    if (!entry) return EntryKind::Missing;
    const auto attributes = attributes_of(entry.get());
    if (!attributes) return EntryKind::Missing;
    if (GetFileType(entry.get()) != FILE_TYPE_DISK) return EntryKind::Other;
    return kind_of(*attributes);
}

EntryKind entry_kind_no_follow(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(api_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Not found, or a parent that is not a folder.
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY;
        return missing ? EntryKind::Missing : EntryKind::Other;
    }
    if (is_link(attributes)) return EntryKind::Other;
    return kind_of(attributes);
}

Result<void> create_folders(const std::filesystem::path& path) {
    if (entry_kind(path) == EntryKind::Folder) return {};
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty() && parent != path) {
        if (auto made = create_folders(parent); !made) return made;
    }
    if (CreateDirectoryW(api_path(path).c_str(), nullptr)) return {};
    const DWORD error = GetLastError();
    // Made by someone else meanwhile, or a path ending in a separator whose folder now exists.
    if (error == ERROR_ALREADY_EXISTS && entry_kind(path) == EntryKind::Folder) return {};
    return std::unexpected(windows_error_text(error));
}

Result<void> create_folder(const std::filesystem::path& path) {
    if (!CreateDirectoryW(api_path(path).c_str(), nullptr)) return last_windows_error();
    return {};
}

Result<void> remove_file(const std::filesystem::path& path) {
    const Handle entry = open_itself(api_path(path));
    if (!entry) return last_windows_error();
    const auto attributes = attributes_of(entry.get());
    if (!attributes) return std::unexpected(attributes.error());
    // A folder is refused as DeleteFileW refuses it, the way unlink does on POSIX.
    if (is_real_folder(*attributes)) return std::unexpected(windows_error_text(ERROR_ACCESS_DENIED));
    return remove_when_closed(entry.get(), *attributes);
}

Result<void> remove_tree(const std::filesystem::path& path) { return remove_entry_tree(api_path(path)); }

Result<void> rename_entry(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Replacing an existing file, as rename does on POSIX.
    if (!MoveFileExW(api_path(from).c_str(), api_path(to).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return last_windows_error();
    }
    return {};
}

Result<std::filesystem::path> real_path(const std::filesystem::path& path) {
    const Handle entry = open_followed(path);
    if (!entry) return last_windows_error();
    std::wstring resolved(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetFinalPathNameByHandleW(entry.get(), resolved.data(),
                                                       static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return last_windows_error();
        // Too small: the length needed, the terminating null included, came back instead.
        if (length >= resolved.size()) {
            resolved.resize(length);
            continue;
        }
        resolved.resize(length);
        return without_api_prefix(std::move(resolved));
    }
}
