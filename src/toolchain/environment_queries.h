#pragma once

// The questions a refresh puts to the tools, asked together with ask_together. None fails: a tool that
// cannot run (or not within the budget) yields an error text or an empty list in its own fields alone.

#include <string>
#include <vector>

#include "toolchain/environment.h"
#include "toolchain/tool_query.h"

ToolQuery<EnvironmentInfo> query_environment_info();
ToolQuery<std::vector<ToolchainEntry>> list_installed_toolchains();
ToolQuery<std::vector<std::string>> list_installed_targets();
ToolQuery<std::vector<ComponentEntry>> list_components();
// Read untrimmed and without looking at standard error, unlike the other listings.
ToolQuery<std::vector<std::string>> list_installed_cargo_tools();
