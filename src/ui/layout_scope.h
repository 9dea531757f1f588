#pragma once

// Shared by the widget and container code of this layer only.

#include <string_view>

namespace ui::detail {

// Places the next item in the current layout. `item_height` (0 when unknown)
// lets a row centre the item vertically.
void before_item(float item_height);

// Whether the current layout is a plain column, items one under the other.
bool in_column();

// Whether labels wrap at the right edge: in a column, but not in a window that takes its content's size.
bool wraps_text();

// A label about to be drawn wrapped at the cursor: the area around it that takes its content's width
// notes how wide the label would be unwrapped, so it can grow back after a narrower content.
void note_unwrapped_text(std::string_view text);

}  // namespace ui::detail
