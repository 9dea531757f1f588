#include "platform/downloaded_executable.h"

#include <windows.h>

#include <utility>

#include "platform/file_system.h"
#include "platform/utf16.h"
#include "platform/utf8_path.h"
#include "platform/windows_error.h"

// On Windows the file keeps the name it is given, in the user's own temporary folder; a file left there
// by an earlier run is replaced.
Result<DownloadedExecutable> DownloadedExecutable::create(const std::string& file_name) {
    // The largest size GetTempPathW documents, its terminating null included.
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0) return last_windows_error();
    // The folder ends with a separator.
    std::string path = to_utf8(std::wstring_view(folder, length)) + file_name;
    auto file = OutputFile::create(path_from_utf8(path));
    if (!file) return std::unexpected(file.error());
    return DownloadedExecutable({}, std::move(path), std::move(*file));
}

DownloadedExecutable::~DownloadedExecutable() {
    file_.reset();
    if (!path_.empty()) (void)remove_file(path_from_utf8(path_));
}
