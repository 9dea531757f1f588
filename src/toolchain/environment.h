#pragma once

#include <string>
#include <vector>

// The installed environment as the tools report it.
struct EnvironmentInfo {
    std::string rustc_version;
    std::string cargo_version;
    std::string rustup_version;
    std::string default_host;
    std::string active_toolchain;
    std::string rustup_home;
    std::vector<std::string> installed_targets;
};

// One line of `rustup toolchain list`.
struct ToolchainEntry {
    std::string name;
    bool is_active = false;
    bool is_default = false;
};

// One line of `rustup component list`.
struct ComponentEntry {
    std::string name;
    bool installed = false;
};
