#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/operation_message.h"
#include "app/view.h"
#include "common/channel.h"
#include "common/result.h"
#include "console/console_process.h"
#include "dependencies/dependency_analysis.h"
#include "dependencies/download/download_records.h"
#include "installer/installation_status.h"
#include "online/catalog_tab.h"
#include "online/crate_info.h"
#include "online/online_toolchain.h"
#include "toolchain/environment.h"

// Everything the program knows at run time. Owned by the user-interface thread;
// workers only ever see the channels whose receiving ends live here.
struct AppState {
    // Runs the environment queries and takes the current folder as both project folders. A stop request
    // ends the queries' runs at once (the program is being closed before its window has shown anything).
    static AppState create(std::stop_token stop = {});

    EnvironmentInfo environment;
    std::vector<ToolchainEntry> toolchains;
    std::vector<std::string> installed_targets;
    std::vector<ComponentEntry> components;
    std::vector<std::string> cargo_tools;
    std::string toolchain_input;
    std::optional<std::string> selected_toolchain;
    std::string target_input;
    std::optional<std::string> selected_target;
    std::vector<std::string> selected_components;
    std::vector<std::string> selected_cargo_tools;
    std::string cargo_tool_input;
    std::string command_result;
    std::string output_log;
    // Moves on each time the log changes otherwise than by appending to it.
    std::uint64_t output_log_replacements = 0;
    std::string console_dir;
    std::vector<std::string> workspace_packages;
    std::optional<std::string> selected_package;
    std::optional<std::string> selected_console_target;
    std::string console_input;
    std::string console_command;
    std::optional<ConsoleProcess> console_process;
    ConsoleGroupsLeftRunning console_groups_left_running;
    std::string running_command;
    std::string deps_dir;
    std::optional<DependencyAnalysis> dependency_analysis;
    std::string deps_status;
    std::optional<Receiver<Result<DependencyAnalysis>>> analysis_rx;
    std::optional<Receiver<Result<DownloadSummary>>> download_rx;
    std::optional<Receiver<DownloadProgress>> progress_rx;
    std::optional<DownloadProgress> download_progress;
    std::optional<DownloadSummary> download_summary;
    std::optional<OperationReceiver> operation_rx;
    std::string status;
    std::vector<OnlineToolchain> online_toolchains;
    std::vector<std::string> online_targets;
    std::vector<CrateInfo> crate_results;
    std::string search_query;
    std::string catalog_status;
    std::optional<InstallationStatus> installation_status;
    float progress = 0.0f;
    bool confirm_uninstall_open = false;
    bool analyzing = false;
    bool downloading = false;
    bool busy = false;
    CatalogTab catalog_tab = CatalogTab::Toolchains;
    View view = View::Dashboard;
};

// The program's last step: the console's child ends with every program it started, as on Stop, and so
// does whatever an earlier console command left running, so that none runs on unseen after the window
// has gone (releasing the state alone would leave them running).
void shut_down(AppState& state);
