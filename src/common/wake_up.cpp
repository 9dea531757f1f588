#include "common/wake_up.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_pending{false};
// Held while the hook runs, so it cannot be removed (and the window system ended) under a caller.
std::mutex g_hook_mutex;
void (*g_hook)() = nullptr;

}  // namespace

void set_wake_up_hook(void (*hook)()) {
    std::lock_guard lock(g_hook_mutex);
    g_hook = hook;
}

void wake_user_interface() {
    // A flood of sends between two frames costs one atomic exchange each, and one wake in all.
    if (g_pending.exchange(true, std::memory_order_acq_rel)) return;
    std::lock_guard lock(g_hook_mutex);
    if (g_hook) g_hook();
}

bool wake_up_pending() { return g_pending.load(std::memory_order_acquire); }

bool take_wake_up() { return g_pending.exchange(false, std::memory_order_acq_rel); }
