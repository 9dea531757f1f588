#include "toolchain/environment_queries.h"

#include <string_view>
#include <utility>

#include "platform/environment.h"
#include "platform/text.h"
#include "toolchain/command_runner.h"
#include "toolchain/environment_parsers.h"

namespace {

std::string text_or_error(Result<std::string> text) { return text ? std::move(*text) : "ERROR: " + text.error(); }

// A listing through run_captured: the entries when it succeeded, none otherwise.
template <typename Entry>
ToolQuery<std::vector<Entry>> captured_listing(std::vector<std::string> arguments,
                                               std::vector<Entry> (*collect)(std::string_view)) {
    return combined_query(
        [collect](Result<std::string> listing) { return listing ? collect(*listing) : std::vector<Entry>{}; },
        run_captured("rustup", std::move(arguments)));
}

}  // namespace

ToolQuery<EnvironmentInfo> query_environment_info() {
    return combined_query(
        [](Result<std::string> show, Result<std::string> rustc, Result<std::string> cargo, Result<std::string> rustup,
           std::vector<std::string> targets) {
            ShowSummary summary = scan_rustup_show(text_or_error(std::move(show)));
            return EnvironmentInfo{
                .rustc_version = text_or_error(std::move(rustc)),
                .cargo_version = text_or_error(std::move(cargo)),
                .rustup_version = text_or_error(std::move(rustup)),
                .default_host = std::move(summary.default_host),
                .active_toolchain = std::move(summary.active_toolchain),
                .rustup_home = environment_variable("RUSTUP_HOME").value_or("Default"),
                .installed_targets = std::move(targets),
            };
        },
        run_captured("rustup", {"show"}), run_captured("rustc", {"--version"}), run_captured("cargo", {"--version"}),
        run_captured("rustup", {"--version"}), list_installed_targets());
}

ToolQuery<std::vector<ToolchainEntry>> list_installed_toolchains() {
    return captured_listing({"toolchain", "list"}, collect_toolchain_entries);
}

ToolQuery<std::vector<std::string>> list_installed_targets() {
    return captured_listing({"target", "list", "--installed"}, collect_trimmed_lines);
}

ToolQuery<std::vector<ComponentEntry>> list_components() {
    return captured_listing({"component", "list"}, collect_component_entries);
}

ToolQuery<std::vector<std::string>> list_installed_cargo_tools() {
    return {
        .runs = {ProcessSpec{.program = "cargo", .arguments = {"install", "--list"}}},
        .read = [](CollectedRuns runs) {
            const Result<CollectedOutput>& run = runs.front();
            if (!run || !run->status.success()) return std::vector<std::string>{};
            return collect_cargo_tool_names(decode_utf8_lossy(run->stdout_bytes));
        },
    };
}
