#pragma once

struct ImFont;

namespace ui {

enum class FontStyle { Body, Strong, Heading, Monospace };

// Adds the program's fonts to the current GUI context's atlas (before its first frame).
void load_fonts();

ImFont* font(FontStyle style);

}  // namespace ui
