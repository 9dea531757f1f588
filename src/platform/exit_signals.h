#pragma once

// The signals by which a desktop logout or a terminal's Ctrl+C ask the program to end (SIGTERM and
// SIGINT on POSIX) would end it on the spot, past its own way out; taken here, they call a function
// instead.

#include "common/result.h"

// From now on each such signal sent to the program calls `on_signal` on a thread kept for the purpose.
// Must come before the program starts any other thread: one started earlier would still be ended by
// them. The programs it starts later are not affected. Does nothing on Windows.
Result<void> take_exit_signals(void (*on_signal)());
