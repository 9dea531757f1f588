#pragma once

// The result of "Check Rust".
struct InstallationStatus {
    bool rustup_installed = false;
    bool rustc_installed = false;
    bool cargo_installed = false;
    bool toolchain_installed = false;
};
