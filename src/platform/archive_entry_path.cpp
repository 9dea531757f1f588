#include "platform/archive_extract.h"

namespace {

// Calls `visit` with each component, both separators counting, so the same rule holds where "\" separates
// folders; stops early when `visit` returns false.
template <typename Visit>
bool each_component(std::string_view path, Visit visit) {
    while (true) {
        const std::size_t end = path.find_first_of("/\\");
        if (!visit(path.substr(0, end))) return false;
        if (end == std::string_view::npos) return true;
        path.remove_prefix(end + 1);
    }
}

}  // namespace

bool is_contained_entry_path(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') return false;
    // "." too: an entry of that name would stand in for the folder itself. Crates never carry either.
    return each_component(path, [](std::string_view component) { return component != "." && component != ".."; });
}

std::size_t entry_path_depth(std::string_view path) {
    std::size_t depth = 0;
    each_component(path, [&depth](std::string_view component) {
        if (!component.empty()) ++depth;
        return true;
    });
    return depth;
}
