/*
 * Declares the function that draws the dependencies view from the shared application state.
 */
#pragma once

struct AppState;

void show_dependencies_view(AppState& state);
