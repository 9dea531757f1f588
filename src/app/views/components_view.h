#pragma once

struct AppState;

void show_components_view(AppState& state);
