#include "dependencies/dependency_polling.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/app_state.h"

namespace {

constexpr std::size_t kFailuresInStatus = 5;

// The one message of a job's channel: absent while the job still works; a channel closed
// without a message stands for the job's end with `stopped_text`.
template <class T>
std::optional<Result<T>> take_job_result(Receiver<Result<T>>& receiver, std::string_view stopped_text) {
    auto message = receiver.try_recv();
    if (message) return std::move(*message);
    if (message.error() == TryRecvError::Empty) return std::nullopt;
    return Result<T>(std::unexpected(std::string(stopped_text)));
}

std::string download_status(const DownloadSummary& summary) {
    std::string status = "Download completed. Downloaded: " + std::to_string(summary.downloaded_count) +
                         ", already present: " + std::to_string(summary.already_present_count) +
                         ", skipped: " + std::to_string(summary.skipped_count) +
                         ", failed: " + std::to_string(summary.failed.size()) + ".";
    for (std::size_t i = 0; i < summary.failed.size() && i < kFailuresInStatus; ++i) status += "\n" + summary.failed[i];
    return status;
}

}  // namespace

void poll_dependency_analysis(AppState& state) {
    if (!state.analysis_rx) return;
    auto result = take_job_result(*state.analysis_rx, "Dependency analysis stopped unexpectedly.");
    if (!result) return;
    state.analyzing = false;
    state.analysis_rx.reset();
    if (*result) {
        state.deps_status = "Analysis completed. " + std::to_string((*result)->package_count) + " packages found.";
        state.dependency_analysis = std::move(**result);
    } else {
        state.deps_status = "Analysis failed: " + result->error();
        state.dependency_analysis.reset();
    }
}

void poll_dependency_download(AppState& state) {
    if (!state.download_rx) return;
    auto result = take_job_result(*state.download_rx, "Dependency download stopped unexpectedly.");
    if (!result) return;
    state.downloading = false;
    state.download_rx.reset();
    // The run closes its records before it sends the result, so all of them are queued by now: the
    // block ends on the run's last record rather than wherever the previous frame left it.
    poll_download_progress(state);
    state.progress_rx.reset();
    if (*result) {
        state.deps_status = download_status(**result);
        state.download_summary = std::move(**result);
    } else {
        state.deps_status = "Dependency download failed: " + result->error();
        state.download_summary.reset();
    }
}

void poll_download_progress(AppState& state) {
    if (!state.progress_rx) return;
    auto batch = state.progress_rx->drain();
    if (!batch.items.empty()) state.download_progress = std::move(batch.items.back());
    if (batch.closed) state.progress_rx.reset();
}
