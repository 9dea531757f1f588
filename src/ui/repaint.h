#pragma once

#include <chrono>
#include <optional>

namespace ui {

using RepaintClock = std::chrono::steady_clock;

// Frames are drawn only on input and on these requests.
void request_repaint();
void request_repaint_after(std::chrono::milliseconds delay);

// The soonest repaint asked for since the last call, if any; clears it.
std::optional<RepaintClock::time_point> take_repaint_request();

}  // namespace ui
