#include <archive_entry.h>

#include "platform/archive_extract_system.h"
#include "platform/utf16.h"

namespace {

// The longest path the wide API takes, counted with the "\\?\" prefix that long paths are given.
constexpr std::size_t kLongestPath = 32767 - 4;

std::optional<std::string> text_of(const wchar_t* name) {
    if (name == nullptr) return std::nullopt;
    return to_utf8(name);
}

}  // namespace

// The wide forms, since the narrow ones use the ANSI code page and lose what it cannot show.
std::optional<std::string> entry_path_text(archive_entry* entry) { return text_of(archive_entry_pathname_w(entry)); }

std::optional<std::string> entry_hardlink_text(archive_entry* entry) { return text_of(archive_entry_hardlink_w(entry)); }

std::string_view entry_path_separators() { return "/\\"; }

bool fits_system_path(const std::filesystem::path& root, std::string_view name) {
    return root.native().size() + 1 + to_utf16(name).size() < kLongestPath;
}
