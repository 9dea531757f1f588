#include "app/app_state.h"

#include "app/operations.h"
#include "platform/current_folder.h"

AppState AppState::create() {
    AppState state;
    refresh_environment(state);
    state.console_dir = current_folder_text();
    state.deps_dir = current_folder_text();
    return state;
}
