#include "platform/archive_extract.h"

bool is_contained_entry_path(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') return false;
    // Both separators count, so the same rule holds where "\" separates folders.
    while (true) {
        const std::size_t end = path.find_first_of("/\\");
        if (path.substr(0, end) == "..") return false;
        if (end == std::string_view::npos) return true;
        path.remove_prefix(end + 1);
    }
}
