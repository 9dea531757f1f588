#include "app/views/console_view.h"

#include "app/app_state.h"

void show_console_view(AppState&) {}
