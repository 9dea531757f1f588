#pragma once

// The Console view's actions. They run on the user-interface thread and report into the output log.

#include <string>
#include <string_view>
#include <vector>

struct AppState;

// "cargo <name> …" with the selected target and package; needs a selected target and a project folder.
void run_cargo_command(AppState& state, std::string_view name);

// Starts the program in the trimmed project folder as the console process and echoes the label.
// Does nothing while a console process exists.
void start_console_command(AppState& state, const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& label);

// Starts the typed command line: words split at white space, the first one the program; no shell, no quoting.
void run_command_line(AppState& state);

// Sends the typed input line, followed by "\n", to the running child, emptying the field; a line that
// cannot be sent stays in the field and the log says why.
void send_console_input(AppState& state);

// "■ Stop": ends the child with every program it started, reports it and releases the console process.
void stop_console_process(AppState& state);
