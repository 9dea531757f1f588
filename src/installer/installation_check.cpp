#include "installer/installation_check.h"

#include <algorithm>
#include <cstddef>

#include "app/app_state.h"
#include "app/operations.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

// Where each run's result is in the check's results.
enum CheckRun : std::size_t { kRustup, kRustc, kCargo, kToolchainList };

bool lists_a_toolchain(const Result<CollectedOutput>& listing) {
    if (!listing || !listing->status.success()) return false;
    const std::string text = decode_utf8_lossy(listing->stdout_bytes);
    return std::ranges::any_of(split_lines(text), [](std::string_view line) { return !trim(line).empty(); });
}

}  // namespace

ProcessSpec probe_run(const std::string& program) { return ProcessSpec{.program = program, .arguments = {"--version"}}; }

bool probe_passed(const Result<CollectedOutput>& run) { return run && run->status.success(); }

InstallationStatus check_installation(std::chrono::milliseconds budget) {
    // The toolchain list goes beside the probes rather than after rustup's: waiting for that one first
    // would leave a second wait for a hung list, and a second grace for one that leaves a program behind.
    // It counts only when rustup itself answers.
    const auto runs = RunBudget(budget).collect_together({
        probe_run("rustup"),
        probe_run("rustc"),
        probe_run("cargo"),
        ProcessSpec{.program = "rustup", .arguments = {"toolchain", "list"}},
    });
    InstallationStatus status;
    status.rustup_installed = probe_passed(runs[kRustup]);
    status.rustc_installed = probe_passed(runs[kRustc]);
    status.cargo_installed = probe_passed(runs[kCargo]);
    status.toolchain_installed = status.rustup_installed && lists_a_toolchain(runs[kToolchainList]);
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
