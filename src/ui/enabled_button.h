#pragma once

#include <string_view>

#include "ui/layout.h"
#include "ui/widgets.h"

namespace ui {

// A button drawn disabled (greyed, not clickable) unless `enabled`; true when clicked.
inline bool enabled_button(std::string_view label, bool enabled) {
    bool clicked = false;
    disabled_if(!enabled, [&] { clicked = button(label); });
    return clicked;
}

}  // namespace ui
