#include "dependencies/download/leftovers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "platform/process_id.h"

namespace {

constexpr std::string_view kStagingPrefix = ".extract-";
constexpr std::string_view kDownloadMark = ".download-";

bool is_digits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Digits beyond 64 bits read as the largest id, which no process has.
std::uint64_t id_from_digits(std::string_view digits) {
    std::uint64_t id = 0;
    const bool fits = std::from_chars(digits.data(), digits.data() + digits.size(), id).ec == std::errc();
    return fits ? id : std::numeric_limits<std::uint64_t>::max();
}

// The process id in ".extract-<id>-<digits>".
std::optional<std::string_view> staging_owner(std::string_view name) {
    if (!name.starts_with(kStagingPrefix)) return std::nullopt;
    const std::string_view rest = name.substr(kStagingPrefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !is_digits(rest.substr(0, dash)) || !is_digits(rest.substr(dash + 1))) {
        return std::nullopt;
    }
    return rest.substr(0, dash);
}

// ".<archive name>.download-", which the process id follows.
std::string download_prefix(std::string_view archive_name) {
    std::string prefix = ".";
    prefix.append(archive_name).append(kDownloadMark);
    return prefix;
}

// The process id in ".<archive name>.download-<id>".
std::optional<std::string_view> download_owner(std::string_view name, std::string_view archive_name) {
    const std::string prefix = download_prefix(archive_name);
    if (!name.starts_with(prefix) || !is_digits(name.substr(prefix.size()))) return std::nullopt;
    return name.substr(prefix.size());
}

// The process that made the entry, when the name is exactly one that a run makes for this archive.
std::optional<std::uint64_t> leftover_owner(std::string_view name, std::string_view archive_name) {
    auto digits = staging_owner(name);
    if (!digits) digits = download_owner(name, archive_name);
    if (!digits) return std::nullopt;
    return id_from_digits(*digits);
}

}  // namespace

std::string staging_folder_name(std::uint64_t process, std::string_view unique) {
    return std::string(kStagingPrefix) + std::to_string(process) + "-" + std::string(unique);
}

std::string temporary_download_name(std::string_view archive_name, std::uint64_t process) {
    return download_prefix(archive_name) + std::to_string(process);
}

void clear_leftovers(const FolderHandle& version_folder, std::string_view archive_name) {
    const auto names = version_folder.names();
    if (!names) return;
    const std::uint64_t own = process_id();
    for (const std::string& name : *names) {
        const auto owner = leftover_owner(name, archive_name);
        // remove_tree takes a link or anything else at the name itself, never what it leads to.
        if (owner && (*owner == own || !process_running(*owner))) (void)version_folder.remove_tree(name);
    }
}
