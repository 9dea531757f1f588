#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/environment.h"

// One line of `rustup toolchain list`; absent for a blank line.
std::optional<ToolchainEntry> parse_toolchain_line(std::string_view line);
// One line of `rustup component list`; absent for a blank or unavailable entry.
std::optional<ComponentEntry> parse_component_line(std::string_view line);

std::vector<std::string> collect_trimmed_lines(std::string_view text);
std::vector<ToolchainEntry> collect_toolchain_entries(std::string_view text);
std::vector<ComponentEntry> collect_component_entries(std::string_view text);

// The package names of `cargo install --list`; the indented executable lines are skipped.
std::vector<std::string> collect_cargo_tool_names(std::string_view text);

struct ShowSummary {
    std::string default_host;
    std::string active_toolchain;
};
// The host (last "Default host:" line) and the active toolchain (first non-empty "name:" line).
ShowSummary scan_rustup_show(std::string_view text);
