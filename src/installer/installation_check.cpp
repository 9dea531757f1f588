#include "installer/installation_check.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/operations.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

bool lists_a_toolchain() {
    const auto listing = run_and_collect(ProcessSpec{.program = "rustup", .arguments = {"toolchain", "list"}},
                                         kUserInterfaceRunLimit);
    if (!listing || !listing->status.success()) return false;
    const std::string text = decode_utf8_lossy(listing->stdout_bytes);
    return std::ranges::any_of(split_lines(text), [](std::string_view line) { return !trim(line).empty(); });
}

}  // namespace

bool probe_tool(const std::string& program) {
    const auto run =
        run_and_collect(ProcessSpec{.program = program, .arguments = {"--version"}}, kUserInterfaceRunLimit);
    return run && run->status.success();
}

InstallationStatus check_installation() {
    InstallationStatus status;
    status.rustup_installed = probe_tool("rustup");
    status.rustc_installed = probe_tool("rustc");
    status.cargo_installed = probe_tool("cargo");
    status.toolchain_installed = status.rustup_installed && lists_a_toolchain();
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
