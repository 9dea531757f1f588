#pragma once

// Lets any thread wake the user-interface thread's event loop, so what a worker hands over is drawn
// without waiting for input. The window shell installs the hook; until it does, waking does nothing.
// Wakes between two frames coalesce into one call of the hook.

// The hook must be callable from any thread. Installing nullptr returns only once no call is running.
void set_wake_up_hook(void (*hook)());

// Called after handing something to the user-interface thread.
void wake_user_interface();

// For the event loop: whether a wake is waiting for its frame, and taking it just before that frame
// (anything handed over after the take wakes the loop again).
bool wake_up_pending();
bool take_wake_up();
