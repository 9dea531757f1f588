/*
 * Declares the function that draws the dashboard view from the shared application state.
 */
#pragma once

struct AppState;

void show_dashboard_view(AppState& state);
