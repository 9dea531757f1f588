#include <archive_entry.h>

#include "platform/archive_extract_system.h"
#include "platform/utf16.h"

namespace {

// The longest path the wide API takes, counted with the "\\?\" prefix the writer adds for long paths.
constexpr std::size_t kLongestPath = 32767 - 4;

std::optional<std::string> text_of(const wchar_t* name) {
    if (name == nullptr) return std::nullopt;
    return to_utf8(name);
}

}  // namespace

// The wide forms, since the narrow ones use the ANSI code page and lose what it cannot show.
std::optional<std::string> entry_path_text(archive_entry* entry) { return text_of(archive_entry_pathname_w(entry)); }

std::optional<std::string> entry_hardlink_text(archive_entry* entry) { return text_of(archive_entry_hardlink_w(entry)); }

bool set_entry_destination(archive_entry* entry, const std::filesystem::path& root, const std::string& name) {
    const std::wstring destination = root.wstring() + L"\\" + to_utf16(name);
    if (destination.size() >= kLongestPath) return false;
    archive_entry_copy_pathname_w(entry, destination.c_str());
    return true;
}
