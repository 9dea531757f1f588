#pragma once

namespace ui {

// A colour as the renderer takes it, each part from 0 to 1.
struct RendererColor {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

// What the window is cleared to before each frame's panels are drawn over it.
inline constexpr RendererColor kClearColor{0.1f, 0.1f, 0.1f};

// The dark look with its paddings and spacings at the current scale, applied every frame so no system
// setting can change it.
void apply_dark_theme();

// What the panels show where nothing is drawn on them: their background over the clear colour. Needs
// no GUI context, so the window can show it before there is anything to draw.
RendererColor panel_background();

}  // namespace ui
