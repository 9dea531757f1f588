#pragma once

struct AppState;

// Moves the console child's output into the log and handles its exit.
void poll_console_process(AppState& state);
