#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/channel.h"
#include "common/result.h"

// "{name} {version}": how a lock-file entry is named in every record; a missing value counts as empty.
std::string lock_entry_label(std::string_view name, std::string_view version);

// One crates.io registry package of Cargo.lock; a value missing there (or not a string) is empty.
struct LockPackage {
    std::string name;
    std::string version;
    // The archive's SHA-256 in hexadecimal, as Cargo.lock gives it (checked before use).
    std::string checksum;
};

// The report of a dependency download run. Each list is in lock-file order; `failed` entries
// are "{label}: {error}".
struct DownloadSummary {
    std::vector<std::string> failed;
    std::vector<std::string> downloaded;
    std::vector<std::string> already_present;
    std::vector<std::string> skipped;
    std::size_t downloaded_count = 0;
    std::size_t already_present_count = 0;
    std::size_t skipped_count = 0;
};

// The texts of `DownloadProgress::stage`.
inline constexpr std::string_view kStageProcessing = "Processing";
inline constexpr std::string_view kStageVerifying = "Verifying SHA-256";
inline constexpr std::string_view kStageDownloading = "Downloading";
inline constexpr std::string_view kStageExtracting = "Extracting";
inline constexpr std::string_view kStageCompleted = "Completed";
inline constexpr std::string_view kStageSkipped = "Skipped";

// One progress record of a dependency download.
struct DownloadProgress {
    // The length the archive response declares; only in the records of an archive download.
    std::optional<std::uint64_t> content_length;
    std::string label;
    std::string stage;
    // Entries in the lock file's package list.
    std::size_t total = 0;
    // Entries finished: the entry's position while it is worked on, one more once it is done.
    std::size_t index = 0;
    // Archive bytes received so far; 0 outside the archive download.
    std::uint64_t bytes = 0;
};

// Progress records while a run works; its sending end closes before the result is sent.
using ProgressSender = Sender<DownloadProgress>;
using ProgressReceiver = Receiver<DownloadProgress>;

// Exactly one message per run: the summary or the run-level error text.
using DownloadResultSender = Sender<Result<DownloadSummary>>;
using DownloadResultReceiver = Receiver<Result<DownloadSummary>>;
