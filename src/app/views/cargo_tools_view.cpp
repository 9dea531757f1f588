#include "app/views/cargo_tools_view.h"

#include "app/app_state.h"

void show_cargo_tools_view(AppState&) {}
