/*
 * Opens the folder picker at the current project folder, then reloads that folder's packages and
 * logs the choice.
 */
#include "console/browse_project_folder.h"

#include "app/app_state.h"
#include "console/workspace_packages.h"
#include "platform/folder_picker.h"

void browse_project_folder(AppState& state) {
    const auto chosen = folder_picker().pick_folder(picker_start_folder(state.console_dir));
    if (!chosen) return;
    state.console_dir = *chosen;
    load_workspace_packages(state);
    state.output_log += "\nProject folder selected:\n" + state.console_dir + "\n";
}
