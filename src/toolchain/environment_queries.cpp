#include "toolchain/environment_queries.h"

// The tool runs arrive with the process layer; until then the snapshot is empty.
EnvironmentInfo query_environment_info() { return {}; }
std::vector<ToolchainEntry> list_installed_toolchains() { return {}; }
std::vector<std::string> list_installed_targets() { return {}; }
std::vector<ComponentEntry> list_components() { return {}; }
std::vector<std::string> list_installed_cargo_tools() { return {}; }
