#include "app/views/dashboard_view.h"

#include "app/app_state.h"

void show_dashboard_view(AppState&) {}
