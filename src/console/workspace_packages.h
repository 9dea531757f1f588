#pragma once

struct AppState;

// Runs `cargo metadata` in the project folder (blocking) and fills the package choices; the first
// package becomes the selected one.
void load_workspace_packages(AppState& state);
