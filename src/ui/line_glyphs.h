#pragma once

// One line of the log laid out in the current font: a glyph for each character as the text editor
// counts them, U+FFFD for a byte that starts no well-formed character and for what the font cannot
// hold; a carriage return takes no room.

#include <cstddef>
#include <string_view>

struct ImDrawList;
struct ImVec2;

namespace ui {

float line_width(std::string_view line);
// Where the character at byte `at` starts, from the line's left edge.
float x_of(std::string_view line, std::size_t at);
// The character boundary nearest to `x` from the line's left edge.
std::size_t boundary_at_x(std::string_view line, float x);
// Draws the glyphs that meet the screen columns [left, right].
void draw_line(ImDrawList& draw_list, const ImVec2& origin, unsigned color, std::string_view line, float left,
               float right);

}  // namespace ui
