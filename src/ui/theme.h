#pragma once

namespace ui {

// The dark look, applied every frame so no system setting can change it.
void apply_dark_theme();

}  // namespace ui
