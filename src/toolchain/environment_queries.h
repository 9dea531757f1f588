#pragma once

#include <string>
#include <vector>

#include "toolchain/environment.h"

// The queries run synchronously on the calling thread and never fail:
// a tool that cannot run yields an error text or an empty list.
EnvironmentInfo query_environment_info();
std::vector<ToolchainEntry> list_installed_toolchains();
std::vector<std::string> list_installed_targets();
std::vector<ComponentEntry> list_components();
std::vector<std::string> list_installed_cargo_tools();
