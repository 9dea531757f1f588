#pragma once

// When a catalog row counts as installed.

#include <string>
#include <string_view>
#include <vector>

#include "toolchain/environment.h"

// An installed toolchain is the row's when its name is the row's or continues it with "-"
// (a host triple, or a dated nightly of the "nightly" row).
bool is_toolchain_installed(std::string_view name, const std::vector<ToolchainEntry>& installed);

// Targets and Cargo tools match only under exactly the same text.
bool is_name_installed(std::string_view name, const std::vector<std::string>& installed);
