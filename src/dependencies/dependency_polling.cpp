#include "dependencies/dependency_polling.h"

#include "app/app_state.h"

// The dependency jobs arrive with the dependency manager; until then nothing is ever waiting.
void poll_dependency_analysis(AppState& state) {
    if (!state.analysis_rx) return;
}

void poll_dependency_download(AppState& state) {
    if (!state.download_rx) return;
}

void poll_download_progress(AppState& state) {
    if (!state.progress_rx) return;
}
