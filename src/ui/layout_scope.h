#pragma once

// Shared by the widget and container code of this layer only.

namespace ui::detail {

// Places the next item in the current layout. `item_height` (0 when unknown)
// lets a row centre the item vertically.
void before_item(float item_height);

// Whether the current layout is a plain column, items one under the other.
bool in_column();

// Whether labels wrap at the right edge: in a column, but not in a window that takes its content's size.
bool wraps_text();

// Where an item would end on the screen if nothing wrapped it, so an area that takes its content's
// width can grow back to it after a narrower content.
void note_natural_right_edge(float screen_x);

}  // namespace ui::detail
