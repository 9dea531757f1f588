#include "console/workspace_packages.h"

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "common/library_error_text.h"
#include "platform/process.h"
#include "platform/text.h"
#include "toolchain/run_budget.h"

namespace {

// The string "name" of each element; other elements are skipped.
std::vector<std::string> package_names(const nlohmann::json& packages) {
    std::vector<std::string> names;
    for (const auto& package : packages) {
        if (!package.is_object()) continue;
        const auto name = package.find("name");
        if (name != package.end() && name->is_string()) names.push_back(name->get<std::string>());
    }
    return names;
}

}  // namespace

Result<std::vector<std::string>> parse_workspace_package_names(std::string_view metadata) {
    try {
        const auto root = nlohmann::json::parse(metadata);
        if (!root.is_object()) return std::vector<std::string>{};
        const auto packages = root.find("packages");
        if (packages == root.end() || !packages->is_array()) return std::vector<std::string>{};
        return package_names(*packages);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(library_error_text(error));
    }
}

void load_workspace_packages(AppState& state) {
    state.workspace_packages.clear();
    state.selected_package.reset();
    const std::string folder(trim(state.console_dir));
    if (folder.empty()) return;

    const auto metadata = RunBudget().collect(ProcessSpec{
        .program = "cargo",
        .arguments = {"metadata", "--no-deps", "--format-version", "1"},
        .working_folder = folder,
    });
    if (!metadata) {
        state.output_log += "\nERROR: Cargo metadata failed: " + metadata.error() + "\n";
        return;
    }
    if (!metadata->status.success()) {
        state.output_log += "\nERROR: " + decode_utf8_lossy(metadata->stderr_bytes) + "\n";
        return;
    }
    auto names = parse_workspace_package_names(metadata->stdout_bytes);
    if (!names) {
        state.output_log += "\nERROR: Invalid Cargo metadata: " + names.error() + "\n";
        return;
    }
    state.workspace_packages = std::move(*names);
    if (!state.workspace_packages.empty()) state.selected_package = state.workspace_packages.front();
    state.output_log += "\nWorkspace packages found: " + std::to_string(state.workspace_packages.size()) + "\n";
}
