#pragma once

#include <string>

#include "installer/installation_status.h"

struct AppState;

// Whether `program --version` starts and exits with code 0.
bool probe_tool(const std::string& program);
InstallationStatus check_installation();
// The one sentence "Check Rust" reports for a status.
std::string installation_sentence(const InstallationStatus& status);
// "Check Rust": stores the status and records its sentence.
void check_rust_installation(AppState& state);
