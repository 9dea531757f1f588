#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace ui {

using RepaintClock = std::chrono::steady_clock;

// Frames are drawn only on input and on these requests.
void request_repaint();
void request_repaint_after(std::chrono::milliseconds delay);
void request_repaint_at(RepaintClock::time_point when);

// A size measured in this frame differs from the one the frame was laid out with.
void request_layout_pass();

// Runs `pass`, one whole GUI frame up to its rendering, again while a size it measured differed from the
// one it was laid out with, so the frame shown is one whose layout has settled.
void settle_layout(const std::function<void()>& pass);

// The soonest repaint asked for since the last call, if any; clears it.
std::optional<RepaintClock::time_point> take_repaint_request();

}  // namespace ui
