#include "dependencies/download/download_run.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "dependencies/download/cargo_lock.h"
#include "dependencies/download/package_fetch.h"
#include "platform/folder_handle.h"
#include "platform/http_client.h"
#include "platform/text.h"
#include "platform/utf8_path.h"

namespace {

// What Cargo writes as "source" for a package from the crates.io index.
constexpr std::string_view kCratesIoSource = "registry+https://github.com/rust-lang/crates.io-index";
static_assert(kCratesIoSource.size() == 53);

constexpr std::chrono::seconds kDownloadTimeout{300};
// crates.io takes uploads of at most 10 MB, so a body past this cap is a server that does not stop.
constexpr std::uint64_t kMaxCrateArchive = 64 * 1024 * 1024;
// Twice the idle time-out, so that a pause the time-out allows cannot fail a download that otherwise moves.
constexpr SpeedFloor kDownloadSpeedFloor{.bytes_per_second = 1024, .window = 2 * kDownloadTimeout};
// A 10 MB crate needs some 11 KB per second to arrive in this; one that keeps just above the floor would take hours.
constexpr std::chrono::seconds kDownloadTimeLimit = std::chrono::minutes(15);

bool is_crates_io_package(const LockEntry& entry) { return entry.source == kCratesIoSource; }

void send_stage(const ProgressSender& progress, const std::string& label, std::string_view stage, std::size_t total,
                std::size_t index) {
    progress.send(DownloadProgress{.label = label, .stage = std::string(stage), .total = total, .index = index});
}

// The project folder may be reached through links (the user chose it); nothing below it may.
Result<FolderHandle> open_dependencies_folder(const std::filesystem::path& project) {
    const auto project_folder = FolderHandle::open(project);
    if (!project_folder) return std::unexpected(project_folder.error());
    return project_folder->open_or_create_folder("dependencies");
}

}  // namespace

Result<DownloadSummary> download_dependencies(std::string_view project_folder, ProgressSender progress,
                                              const Endpoints& endpoints) {
    // A by-value parameter can live until the end of the caller's expression, which would keep the
    // channel open while the worker sends the result.
    const ProgressSender sender = std::move(progress);
    const std::filesystem::path folder = path_from_utf8(trim(project_folder));

    const auto entries = read_cargo_lock(folder / "Cargo.lock");
    if (!entries) return std::unexpected(entries.error());

    auto client = HttpClient::create(HttpClientOptions{.timeout = kDownloadTimeout,
                                                       .max_streamed_body = kMaxCrateArchive,
                                                       .streamed_time_limit = kDownloadTimeLimit,
                                                       .streamed_speed_floor = kDownloadSpeedFloor,
                                                       .ca_file = endpoints.ca_file});
    if (!client) return std::unexpected("Could not create HTTP client: " + client.error());

    const auto dependencies = open_dependencies_folder(folder);
    if (!dependencies) return std::unexpected("Could not create dependencies folder: " + dependencies.error());

    DownloadSummary summary;
    const std::size_t total = entries->size();
    for (std::size_t i = 0; i < total; ++i) {
        const LockEntry& entry = (*entries)[i];
        const std::string label = lock_entry_label(entry.package.name, entry.package.version);
        if (!is_crates_io_package(entry)) {
            ++summary.skipped_count;
            summary.skipped.push_back(label);
            send_stage(sender, label, kStageSkipped, total, i + 1);
            continue;
        }
        send_stage(sender, label, kStageProcessing, total, i);
        const auto fetched =
            download_package(*client, endpoints.static_files, *dependencies, entry.package, sender, total, i);
        if (!fetched) {
            summary.failed.push_back(label + ": " + fetched.error());
        } else if (*fetched) {
            ++summary.downloaded_count;
            summary.downloaded.push_back(label);
        } else {
            ++summary.already_present_count;
            summary.already_present.push_back(label);
        }
        send_stage(sender, label, kStageCompleted, total, i + 1);
    }
    return summary;
}

void dependency_download_worker(const Endpoints& endpoints, ProgressSender progress, DownloadResultSender result,
                                std::string project_folder) {
    result.send(download_dependencies(project_folder, std::move(progress), endpoints));
}
