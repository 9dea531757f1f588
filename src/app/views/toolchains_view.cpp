#include "app/views/toolchains_view.h"

#include "app/app_state.h"

void show_toolchains_view(AppState&) {}
