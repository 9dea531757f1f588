#pragma once

struct AppState;

void show_cargo_tools_view(AppState& state);
