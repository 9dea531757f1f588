#include "ui/repaint.h"

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// Touched by the user-interface thread only.
std::optional<RepaintClock::time_point> g_requested;
bool g_layout_unsettled = false;

// Each pass takes the sizes the one before measured; a layout that still moves then is shown as it
// stands and laid out again in the next frame.
constexpr int kMaxLayoutPasses = 3;

}  // namespace

void request_repaint_at(RepaintClock::time_point when) {
    g_requested = g_requested ? std::min(*g_requested, when) : when;
}

void request_repaint() { request_repaint_at(RepaintClock::now()); }

void request_repaint_after(std::chrono::milliseconds delay) { request_repaint_at(RepaintClock::now() + delay); }

void request_layout_pass() { g_layout_unsettled = true; }

void settle_layout(const std::function<void()>& pass) {
    for (int passes = 0; passes < kMaxLayoutPasses; ++passes) {
        g_layout_unsettled = false;
        pass();
        if (!g_layout_unsettled) return;
    }
    g_layout_unsettled = false;
    request_repaint();
}

std::optional<RepaintClock::time_point> take_repaint_request() { return std::exchange(g_requested, std::nullopt); }

}  // namespace ui
