#include "installer/installation_check.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/operations.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

// Whether `rustup toolchain list` starts, exits with code 0 and prints a line that is not blank.
ToolQuery<bool> lists_a_toolchain() {
    return {
        .runs = {ProcessSpec{.program = "rustup", .arguments = {"toolchain", "list"}}},
        .read = [](CollectedRuns runs) {
            const Result<CollectedOutput>& listing = runs.front();
            if (!listing || !listing->status.success()) return false;
            const std::string text = decode_utf8_lossy(listing->stdout_bytes);
            return std::ranges::any_of(split_lines(text), [](std::string_view line) { return !trim(line).empty(); });
        },
    };
}

}  // namespace

ToolQuery<bool> probe_tool(const std::string& program) {
    return {
        .runs = {ProcessSpec{.program = program, .arguments = {"--version"}}},
        .read = [](CollectedRuns runs) { return runs.front() && runs.front()->status.success(); },
    };
}

InstallationStatus check_installation(std::chrono::milliseconds budget) {
    // The toolchain list goes beside the probes rather than after rustup's: waiting for that one first
    // would leave a second wait for a hung list, and a second grace for one that leaves a program behind.
    // It counts only when rustup itself answers.
    RunBudget runs(budget);
    const auto [rustup, rustc, cargo, toolchain_listed] =
        ask_together(runs, probe_tool("rustup"), probe_tool("rustc"), probe_tool("cargo"), lists_a_toolchain());
    return InstallationStatus{
        .rustup_installed = rustup,
        .rustc_installed = rustc,
        .cargo_installed = cargo,
        .toolchain_installed = rustup && toolchain_listed,
    };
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
