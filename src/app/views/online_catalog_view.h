/*
 * Declares the function that draws the online catalog view from the shared application state.
 */
#pragma once

struct AppState;

void show_online_catalog_view(AppState& state);
