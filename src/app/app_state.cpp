#include "app/app_state.h"

#include <utility>

#include "app/operations.h"
#include "console/console_commands.h"
#include "platform/current_folder.h"

AppState AppState::create(std::stop_token stop) {
    AppState state;
    refresh_environment(state, kUserInterfaceRunLimit, std::move(stop));
    state.console_dir = current_folder_text();
    state.deps_dir = current_folder_text();
    return state;
}

void shut_down(AppState& state) {
    stop_console_process(state);
    end_groups_left_running(state.console_groups_left_running);
}
