#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

struct AppState;

// Runs `cargo metadata` in the project folder (blocking) and fills the package choices; the first
// package becomes the selected one.
void load_workspace_packages(AppState& state);

// The string "name" of each element of the "packages" array; empty when there is no such array.
Result<std::vector<std::string>> parse_workspace_package_names(std::string_view metadata);
