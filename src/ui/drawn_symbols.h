#pragma once

struct ImFontAtlas;

namespace ui {

// Draws the symbols the views show (✓ ✗ ▶ ■) into a built atlas for each font whose faces lack them,
// building it again to make room, so that they never show as boxes whatever fonts the system has.
void add_missing_symbols(ImFontAtlas& atlas);

}  // namespace ui
