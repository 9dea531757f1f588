#include "app/views/online_catalog_view.h"

#include "app/app_state.h"

void show_online_catalog_view(AppState&) {}
