#include "dependencies/download/package_marker.h"

#include <array>
#include <span>

#include "dependencies/download/package_names.h"

namespace {

// Holds the checksum in lower-case hexadecimal digits and nothing else.
constexpr std::string_view kMarkerName = ".tolvane-ok";

}  // namespace

Result<void> mark_package_complete(const FolderHandle& package, std::string_view checksum) {
    if (package.kind_of(kMarkerName) != EntryKind::Missing) {
        if (auto removed = package.remove_tree(kMarkerName); !removed) {
            return std::unexpected("Could not remove the archive's own " + std::string(kMarkerName) + ": " +
                                   removed.error());
        }
    }
    auto marker = package.create_file(kMarkerName);
    if (!marker) return std::unexpected("Could not create completion marker: " + marker.error());
    if (auto written = marker->write(lower_case_checksum(checksum)); !written) {
        return std::unexpected("Could not write completion marker: " + written.error());
    }
    if (auto closed = marker->close(); !closed) {
        return std::unexpected("Could not write completion marker: " + closed.error());
    }
    return {};
}

bool is_marked_complete(const FolderHandle& package, std::string_view checksum) {
    auto marker = package.open_file(kMarkerName);
    if (!marker) return false;
    // One byte more than a checksum is enough to tell a longer text.
    std::array<char, 65> text;
    std::size_t filled = 0;
    while (filled < text.size()) {
        const auto count = marker->read(std::span(text).subspan(filled));
        if (!count) return false;
        if (*count == 0) break;
        filled += *count;
    }
    return same_checksum(std::string_view(text.data(), filled), checksum);
}
