#include "app/views/components_view.h"

#include "app/app_state.h"

void show_components_view(AppState&) {}
