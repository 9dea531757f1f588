#include "dependencies/download/archive_extraction.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "dependencies/download/leftovers.h"
#include "dependencies/download/package_marker.h"
#include "platform/archive_extract.h"
#include "platform/process_id.h"
#include "platform/unix_time.h"

namespace {

// The registry's own client stops at this size, or at 20 times the archive when that is more.
constexpr std::uint64_t kMinimumUnpackLimit = 512ull * 1024 * 1024;
constexpr std::uint64_t kUnpackRatio = 20;
// Crates that vendor whole C or C++ code bases hold some ten thousand entries; far more is a bomb.
constexpr std::uint64_t kMaximumEntries = 50'000;
// Well beyond any source tree, and shallow enough for every removal and path on every system.
constexpr std::size_t kMaximumDepth = 64;

// Nanoseconds since 1970 can pass 64 bits, so the sum is formed in 128.
std::string nanoseconds_text(const UnixTime& time) {
    __extension__ typedef unsigned __int128 Wide;
    Wide value = static_cast<Wide>(time.seconds) * 1'000'000'000u + time.nanoseconds;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The archive file is closed when this returns, before the staging folder is removed.
Result<void> unpack_into(const FolderHandle& staging, const FolderHandle& version_folder,
                         const std::string& archive_name) {
    auto archive = version_folder.open_file(archive_name);
    if (!archive) return std::unexpected("Could not open " + archive_name + ": " + archive.error());
    const UnpackLimits limits{.bytes = std::max(kMinimumUnpackLimit, kUnpackRatio * archive->size()),
                              .entries = kMaximumEntries,
                              .depth = kMaximumDepth};
    if (auto unpacked = unpack_tar_gz(*archive, staging, limits); !unpacked) {
        return std::unexpected("Could not extract archive: " + unpacked.error());
    }
    return {};
}

// The top folder is held only in here: on Windows a folder that is open cannot be moved.
Result<void> mark_complete(const FolderHandle& staging, std::string_view top, std::string_view checksum) {
    const auto folder = staging.open_folder(top);
    if (!folder) return std::unexpected("Could not open extracted package: " + folder.error());
    return mark_package_complete(*folder, checksum);
}

// Marked before the move, so that package/ never stands without its marker.
Result<void> mark_and_move_package(const FolderHandle& staging, const FolderHandle& version_folder,
                                   std::string_view archive_name, std::string_view checksum) {
    std::string_view expected = archive_name;
    while (expected.ends_with(".crate")) expected.remove_suffix(std::string_view(".crate").size());
    if (staging.kind_of(expected) != EntryKind::Folder) {
        return std::unexpected(std::string("Archive does not contain the expected package folder."));
    }
    if (auto marked = mark_complete(staging, expected, checksum); !marked) return marked;
    if (auto moved = staging.rename(expected, version_folder, "package"); !moved) {
        return std::unexpected("Could not move extracted package: " + moved.error());
    }
    return {};
}

// The staging folder is held open only in here: on Windows a folder that is open cannot be removed.
Result<void> unpack_and_move(const FolderHandle& version_folder, const std::string& staging_name,
                             const std::string& archive_name, std::string_view checksum) {
    const auto staging = version_folder.open_folder(staging_name);
    if (!staging) return std::unexpected("Could not create temporary folder: " + staging.error());
    if (auto unpacked = unpack_into(*staging, version_folder, archive_name); !unpacked) return unpacked;
    return mark_and_move_package(*staging, version_folder, archive_name, checksum);
}

// A staging folder left behind does not undo a package that stands: the next run clears it, so it is
// only logged. After a failed unpack it is told after the unpack's own error.
Result<void> with_cleanup(Result<void> outcome, const std::string& staging, const Result<void>& removed) {
    if (removed) return outcome;
    if (outcome) {
        std::fprintf(stderr, "Could not remove temporary folder %s: %s\n", staging.c_str(), removed.error().c_str());
        return outcome;
    }
    const std::string cleanup = "Could not remove temporary folder: " + removed.error();
    return std::unexpected(outcome.error() + (outcome.error().ends_with('.') ? " " : ". ") + cleanup);
}

}  // namespace

Result<void> extract_archive(const FolderHandle& version_folder, const std::string& archive_name,
                             std::string_view checksum) {
    const auto now = unix_time_now();
    if (!now) return std::unexpected(now.error());
    const std::string staging = staging_folder_name(process_id(), nanoseconds_text(*now));
    if (auto made = version_folder.create_folder(staging); !made) {
        return std::unexpected("Could not create temporary folder: " + made.error());
    }
    auto outcome = unpack_and_move(version_folder, staging, archive_name, checksum);
    return with_cleanup(std::move(outcome), staging, version_folder.remove_tree(staging));
}
