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

bool set_entry_destination(archive_entry* entry, const std::filesystem::path& root, const std::string& name) {
    const std::string destination = root.string() + "/" + name;
    // From this length on the writer reaches the entry by changing the process's working folder, which
    // every other thread would see.
    if (destination.size() >= PATH_MAX) return false;
    archive_entry_set_pathname(entry, destination.c_str());
    return true;
}
