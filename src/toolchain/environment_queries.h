#pragma once

#include <string>
#include <vector>

#include "toolchain/environment.h"
#include "toolchain/run_budget.h"

// The queries run synchronously on the calling thread, within the budget they share, and never fail:
// a tool that cannot run (or not within the budget) yields an error text or an empty list.
EnvironmentInfo query_environment_info(RunBudget& budget);
std::vector<ToolchainEntry> list_installed_toolchains(RunBudget& budget);
std::vector<std::string> list_installed_targets(RunBudget& budget);
std::vector<ComponentEntry> list_components(RunBudget& budget);
std::vector<std::string> list_installed_cargo_tools(RunBudget& budget);
