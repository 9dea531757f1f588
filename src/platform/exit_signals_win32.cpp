#include "platform/exit_signals.h"

// Nothing to take: a window program on Windows is sent no such signals.
Result<void> take_exit_signals(void (*)()) { return {}; }
