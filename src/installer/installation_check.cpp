#include "installer/installation_check.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/operations.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

bool lists_a_toolchain(RunBudget& budget) {
    const auto listing = budget.collect(ProcessSpec{.program = "rustup", .arguments = {"toolchain", "list"}});
    if (!listing || !listing->status.success()) return false;
    const std::string text = decode_utf8_lossy(listing->stdout_bytes);
    return std::ranges::any_of(split_lines(text), [](std::string_view line) { return !trim(line).empty(); });
}

}  // namespace

bool probe_tool(RunBudget& budget, const std::string& program) {
    const auto run = budget.collect(ProcessSpec{.program = program, .arguments = {"--version"}});
    return run && run->status.success();
}

InstallationStatus check_installation(std::chrono::milliseconds budget) {
    RunBudget runs(budget);
    InstallationStatus status;
    status.rustup_installed = probe_tool(runs, "rustup");
    status.rustc_installed = probe_tool(runs, "rustc");
    status.cargo_installed = probe_tool(runs, "cargo");
    status.toolchain_installed = status.rustup_installed && lists_a_toolchain(runs);
    return status;
}

std::string installation_sentence(const InstallationStatus& status) {
    if (!status.rustup_installed) return "Rustup is not installed.";
    if (!status.toolchain_installed) return "Rustup is installed, but no Rust toolchain is installed.";
    if (!status.rustc_installed || !status.cargo_installed) return "Rust installation is incomplete.";
    return "Rust is installed correctly.";
}

void check_rust_installation(AppState& state) {
    const InstallationStatus status = check_installation();
    state.installation_status = status;
    record_result(state, installation_sentence(status));
}
