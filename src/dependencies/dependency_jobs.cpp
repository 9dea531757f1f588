#include "dependencies/dependency_jobs.h"

#include <optional>
#include <string>
#include <utility>

#include "app/app_state.h"
#include "common/endpoints.h"
#include "common/threads.h"
#include "dependencies/dependency_analysis_worker.h"
#include "dependencies/download/download_run.h"
#include "platform/folder_picker.h"
#include "platform/text.h"

namespace {

// The trimmed project folder, or none after telling the user to choose one.
std::optional<std::string> project_folder(AppState& state) {
    std::string folder(trim(state.deps_dir));
    if (folder.empty()) {
        state.deps_status = "Select a Rust project folder first.";
        return std::nullopt;
    }
    return folder;
}

}  // namespace

void start_dependency_analysis(AppState& state) {
    auto folder = project_folder(state);
    if (!folder) return;
    auto [sender, receiver] = make_channel<Result<DependencyAnalysis>>();
    state.analysis_rx = std::move(receiver);
    state.dependency_analysis.reset();
    state.analyzing = true;
    state.deps_status = "Analyzing Cargo dependencies...";
    spawn_detached([worker_sender = std::move(sender), folder = std::move(*folder)]() mutable {
        dependency_analysis_worker(std::move(worker_sender), std::move(folder));
    });
}

void start_dependency_download(AppState& state) {
    if (state.analyzing || state.downloading) return;
    auto folder = project_folder(state);
    if (!folder) return;
    auto [result_sender, result_receiver] = make_channel<Result<DownloadSummary>>();
    auto [progress_sender, progress_receiver] = make_channel<DownloadProgress>();
    state.download_rx = std::move(result_receiver);
    state.progress_rx = std::move(progress_receiver);
    state.download_progress.reset();
    state.downloading = true;
    state.deps_status = "Downloading crates.io dependencies...";
    spawn_detached([endpoints = program_endpoints(), progress = std::move(progress_sender),
                    result = std::move(result_sender), folder = std::move(*folder)]() mutable {
        dependency_download_worker(endpoints, std::move(progress), std::move(result), std::move(folder));
    });
}

void browse_dependency_folder(AppState& state) {
    const auto chosen = folder_picker().pick_folder(picker_start_folder(state.deps_dir));
    if (!chosen) return;
    state.deps_dir = *chosen;
    state.dependency_analysis.reset();
    state.deps_status.clear();
}
