#pragma once

struct AppState;

// "Browse...": the user picks the project folder in the folder picker, whose packages are then loaded.
// Cancelling changes nothing.
void browse_project_folder(AppState& state);
