#pragma once

#include "ui/input_queue.h"

namespace ui {

// Before a frame starts: gives the toolkit the frame's share of `queue`, with the modifiers those keys leave
// held, and asks for another frame while some of the queue is left. The pointer's position and the buttons
// stay as handed over until a later share changes them.
void hand_over_input(InputQueue& queue);

}  // namespace ui
