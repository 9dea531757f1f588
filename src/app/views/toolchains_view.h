/*
 * Declares the function that draws the toolchains view from the shared application state.
 */
#pragma once

struct AppState;

void show_toolchains_view(AppState& state);
