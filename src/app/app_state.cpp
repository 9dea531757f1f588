#include "app/app_state.h"

#include "app/operations.h"
#include "console/console_commands.h"
#include "platform/current_folder.h"

AppState AppState::create() {
    AppState state;
    refresh_environment(state);
    state.console_dir = current_folder_text();
    state.deps_dir = current_folder_text();
    return state;
}

void shut_down(AppState& state) { stop_console_process(state); }
