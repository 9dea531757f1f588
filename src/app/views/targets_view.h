/*
 * Declares the function that draws the targets view from the shared application state.
 */
#pragma once

struct AppState;

void show_targets_view(AppState& state);
