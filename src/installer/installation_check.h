#pragma once

#include <chrono>
#include <string>

#include "installer/installation_status.h"
#include "toolchain/run_budget.h"
#include "toolchain/tool_query.h"

struct AppState;

// Whether `program --version` starts and exits with code 0.
ToolQuery<bool> probe_tool(const std::string& program);
// The four runs go side by side within one budget, so a tool that hangs holds the window for that long
// at most and never makes one that answers count as missing.
InstallationStatus check_installation(std::chrono::milliseconds budget = kUserInterfaceRunLimit);
// The one sentence "Check Rust" reports for a status.
std::string installation_sentence(const InstallationStatus& status);
// "Check Rust": stores the status and records its sentence.
void check_rust_installation(AppState& state);
