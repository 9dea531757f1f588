#pragma once

// Widths that depend on what a row or scroll area already holds.

namespace ui {

// The width left in the current row after the item drawn last, with the usual spacing taken off.
float remaining_row_width();

// Makes the content of the enclosing area at least `width` wide from the current position.
void reserve_content_width(float width);

}  // namespace ui
