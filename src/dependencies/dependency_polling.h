#pragma once

struct AppState;

// Per-frame intake of the dependency jobs' channels.
void poll_dependency_analysis(AppState& state);
void poll_dependency_download(AppState& state);
void poll_download_progress(AppState& state);
