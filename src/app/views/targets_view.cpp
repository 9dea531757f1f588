#include "app/views/targets_view.h"

#include "app/app_state.h"

void show_targets_view(AppState&) {}
