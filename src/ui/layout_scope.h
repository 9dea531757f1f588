#pragma once

// Shared by the widget and container code of this layer only.

namespace ui::detail {

// Places the next item in the current layout. `item_height` (0 when unknown)
// lets a row centre the item vertically.
void before_item(float item_height);

// Whether the current layout is a plain column (labels wrap there).
bool in_column();

}  // namespace ui::detail
