#pragma once

// Every size the views give the ui layer, and every measurement it hands back to them, is in points;
// the toolkit lays out and draws in the display's pixels. The scale is the display's pixels per point:
// the window's content scale, 1 until the shell sets it.

namespace ui {

float scale();
// The fonts follow at the next load_fonts and the style at the next apply_dark_theme; the toolkit's
// windows keep their pixels until scale_window_geometry.
void set_scale(float pixels_per_point);

float to_pixels(float points);
float to_points(float pixels);

// Takes the toolkit to a new scale between frames: the fonts are built again for it, and the windows'
// geometry follows it. The renderer must then make the fonts' texture again.
void change_scale(float pixels_per_point);

// The toolkit keeps the places and sizes of its windows, and of the saved settings of the ones not
// made yet, in pixels: multiplies them by `ratio`, for a change of scale or for settings written at
// another scale.
void scale_window_geometry(float ratio);

}  // namespace ui
