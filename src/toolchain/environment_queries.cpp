#include "toolchain/environment_queries.h"

#include "platform/environment.h"
#include "platform/process.h"
#include "platform/text.h"
#include "toolchain/command_runner.h"
#include "toolchain/environment_parsers.h"

namespace {

std::string version_or_error(RunBudget& budget, const std::string& program) {
    auto version = run_captured(budget, program, {"--version"});
    return version ? std::move(*version) : "ERROR: " + version.error();
}

}  // namespace

EnvironmentInfo query_environment_info(RunBudget& budget) {
    auto show = run_captured(budget, "rustup", {"show"});
    const std::string show_text = show ? std::move(*show) : "ERROR: " + show.error();
    EnvironmentInfo info;
    info.rustc_version = version_or_error(budget, "rustc");
    info.cargo_version = version_or_error(budget, "cargo");
    info.rustup_version = version_or_error(budget, "rustup");
    info.rustup_home = environment_variable("RUSTUP_HOME").value_or("Default");
    info.installed_targets = list_installed_targets(budget);
    ShowSummary summary = scan_rustup_show(show_text);
    info.default_host = std::move(summary.default_host);
    info.active_toolchain = std::move(summary.active_toolchain);
    return info;
}

std::vector<ToolchainEntry> list_installed_toolchains(RunBudget& budget) {
    const auto listing = run_captured(budget, "rustup", {"toolchain", "list"});
    return listing ? collect_toolchain_entries(*listing) : std::vector<ToolchainEntry>{};
}

std::vector<std::string> list_installed_targets(RunBudget& budget) {
    const auto listing = run_captured(budget, "rustup", {"target", "list", "--installed"});
    return listing ? collect_trimmed_lines(*listing) : std::vector<std::string>{};
}

std::vector<ComponentEntry> list_components(RunBudget& budget) {
    const auto listing = run_captured(budget, "rustup", {"component", "list"});
    return listing ? collect_component_entries(*listing) : std::vector<ComponentEntry>{};
}

std::vector<std::string> list_installed_cargo_tools(RunBudget& budget) {
    const auto listing = budget.collect(ProcessSpec{.program = "cargo", .arguments = {"install", "--list"}});
    if (!listing || !listing->status.success()) return {};
    return collect_cargo_tool_names(decode_utf8_lossy(listing->stdout_bytes));
}
