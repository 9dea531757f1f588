#pragma once

#include <chrono>
#include <string>

#include "installer/installation_status.h"
#include "toolchain/run_budget.h"

struct AppState;

// Whether `program --version` starts and exits with code 0 within the budget.
bool probe_tool(RunBudget& budget, const std::string& program);
// The four runs share one budget, so hung tools hold the window for that long at most.
InstallationStatus check_installation(std::chrono::milliseconds budget = kUserInterfaceRunLimit);
// The one sentence "Check Rust" reports for a status.
std::string installation_sentence(const InstallationStatus& status);
// "Check Rust": stores the status and records its sentence.
void check_rust_installation(AppState& state);
