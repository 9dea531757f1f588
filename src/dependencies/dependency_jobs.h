#pragma once

// What the Dependencies view's buttons do.

struct AppState;

// "Analyze Dependencies": starts the analysis of the trimmed project folder on a worker thread.
// A blank folder only sets the status line.
void start_dependency_analysis(AppState& state);

// "Download Dependencies": starts the download run for the trimmed project folder on a worker thread,
// unless a dependency job already runs. A blank folder only sets the status line.
void start_dependency_download(AppState& state);

// "Browse...": a picked folder becomes the project folder and clears the tree and the status line;
// cancelling changes nothing.
void browse_dependency_folder(AppState& state);
