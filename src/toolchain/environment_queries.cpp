#include "toolchain/environment_queries.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/environment.h"
#include "platform/process.h"
#include "platform/text.h"
#include "toolchain/command_runner.h"
#include "toolchain/environment_parsers.h"

namespace {

// Where each run's result is in a query's results.
enum QueryRun : std::size_t {
    kShow,
    kRustcVersion,
    kCargoVersion,
    kRustupVersion,
    kInstalledTargets,
    kToolchains,
    kComponents,
    kCargoTools,
    kQueryRunCount,
};

ProcessSpec tool_run(std::string program, std::vector<std::string> arguments) {
    return ProcessSpec{.program = std::move(program), .arguments = std::move(arguments)};
}

std::vector<ProcessSpec> query_runs() {
    std::vector<ProcessSpec> runs(kQueryRunCount);
    runs[kShow] = tool_run("rustup", {"show"});
    runs[kRustcVersion] = tool_run("rustc", {"--version"});
    runs[kCargoVersion] = tool_run("cargo", {"--version"});
    runs[kRustupVersion] = tool_run("rustup", {"--version"});
    runs[kInstalledTargets] = tool_run("rustup", {"target", "list", "--installed"});
    runs[kToolchains] = tool_run("rustup", {"toolchain", "list"});
    runs[kComponents] = tool_run("rustup", {"component", "list"});
    runs[kCargoTools] = tool_run("cargo", {"install", "--list"});
    return runs;
}

std::string text_or_error(const Result<CollectedOutput>& run) {
    auto text = captured_text(run);
    return text ? std::move(*text) : "ERROR: " + text.error();
}

// The entries of a listing that succeeded; none otherwise.
template <typename Entry>
std::vector<Entry> listed(const Result<CollectedOutput>& run, std::vector<Entry> (*collect)(std::string_view)) {
    const auto listing = captured_text(run);
    return listing ? collect(*listing) : std::vector<Entry>{};
}

// Unlike the other listings, read untrimmed and without looking at standard error.
std::vector<std::string> cargo_tool_names(const Result<CollectedOutput>& run) {
    if (!run || !run->status.success()) return {};
    return collect_cargo_tool_names(decode_utf8_lossy(run->stdout_bytes));
}

}  // namespace

InstalledEnvironment query_installed_environment(RunBudget& budget) {
    const auto runs = budget.collect_together(query_runs());
    ShowSummary summary = scan_rustup_show(text_or_error(runs[kShow]));
    InstalledEnvironment found;
    found.info = EnvironmentInfo{
        .rustc_version = text_or_error(runs[kRustcVersion]),
        .cargo_version = text_or_error(runs[kCargoVersion]),
        .rustup_version = text_or_error(runs[kRustupVersion]),
        .default_host = std::move(summary.default_host),
        .active_toolchain = std::move(summary.active_toolchain),
        .rustup_home = environment_variable("RUSTUP_HOME").value_or("Default"),
        .installed_targets = listed(runs[kInstalledTargets], collect_trimmed_lines),
    };
    found.toolchains = listed(runs[kToolchains], collect_toolchain_entries);
    found.components = listed(runs[kComponents], collect_component_entries);
    found.cargo_tools = cargo_tool_names(runs[kCargoTools]);
    return found;
}
