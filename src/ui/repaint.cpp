#include "ui/repaint.h"

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// Touched by the user-interface thread only.
std::optional<RepaintClock::time_point> g_requested;

void request_at(RepaintClock::time_point when) { g_requested = g_requested ? std::min(*g_requested, when) : when; }

}  // namespace

void request_repaint() { request_at(RepaintClock::now()); }

void request_repaint_after(std::chrono::milliseconds delay) { request_at(RepaintClock::now() + delay); }

std::optional<RepaintClock::time_point> take_repaint_request() { return std::exchange(g_requested, std::nullopt); }

}  // namespace ui
