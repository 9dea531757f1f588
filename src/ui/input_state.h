#pragma once

// What the user's keyboard and focus did in this frame.

namespace ui {

enum class Key { Enter };

// Whether the key went down in this frame.
bool key_pressed(Key key);

// Whether the item drawn last gave up keyboard focus in this frame (a single-line field does on Enter).
bool last_item_lost_focus();

}  // namespace ui
