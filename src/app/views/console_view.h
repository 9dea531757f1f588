#pragma once

struct AppState;

void show_console_view(AppState& state);
