#include "console/console_polling.h"

#include "app/app_state.h"

void poll_console_process(AppState& state) {
    if (!state.console_process) return;
}
