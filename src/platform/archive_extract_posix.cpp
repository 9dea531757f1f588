#include <archive_entry.h>

#include <climits>

#include "platform/archive_extract_system.h"

namespace {

std::optional<std::string> text_of(const char* name) {
    if (name == nullptr) return std::nullopt;
    return std::string(name);
}

}  // namespace

std::optional<std::string> entry_path_text(archive_entry* entry) { return text_of(archive_entry_pathname(entry)); }

std::optional<std::string> entry_hardlink_text(archive_entry* entry) { return text_of(archive_entry_hardlink(entry)); }

std::string_view entry_path_separators() { return "/"; }

// Paths from this length on fail in most calls that take a whole path.
bool fits_system_path(const std::filesystem::path& root, std::string_view name) {
    return root.native().size() + 1 + name.size() < PATH_MAX;
}
