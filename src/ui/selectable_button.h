#pragma once

#include <string_view>

namespace ui {

// A selectable entry only as wide as its label, so several fit side by side in a row
// (a plain selectable reaches to the right edge and would cover its neighbours); true when clicked.
bool selectable_button(std::string_view label, bool selected);

}  // namespace ui
