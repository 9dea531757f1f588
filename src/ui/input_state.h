#pragma once

// What the user's keyboard and focus did in this frame.

namespace ui {

enum class Key { Enter };

// Whether the key went down in this frame.
bool key_pressed(Key key);

// Whether the item drawn last gave up keyboard focus in this frame (a single-line field does on Enter).
bool last_item_lost_focus();

// Called after the frame is laid out: when the frame took a click, a key, a character or a wheel turn,
// asks for one more frame, so what that input changed is drawn without waiting for further input.
void follow_input_with_frame();

}  // namespace ui
