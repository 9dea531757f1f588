#include "ui/line_glyphs.h"

#include <imgui.h>

#include "platform/text.h"

namespace ui {
namespace {

constexpr ImWchar kReplacement = 0xFFFD;

struct Glyph {
    std::size_t at = 0;
    std::size_t length = 1;
    ImWchar shown = 0;  // 0: nothing drawn
    float advance = 0.0f;
};

Glyph glyph_at(const ImFont& font, float scale, std::string_view line, std::size_t at) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte == '\r') return {at, 1, 0, 0.0f};
    Glyph glyph{.at = at};
    if (byte != 0 && byte < 0x80) {
        glyph.shown = byte;
    } else {
        const Utf8Character c = utf8_character_at(line, at);
        glyph.length = c.length > 0 ? c.length : 1;
        // The font holds 16-bit characters only; a NUL has no glyph of its own.
        glyph.shown = c.length > 0 && c.code_point != 0 && c.code_point <= 0xFFFF ? static_cast<ImWchar>(c.code_point)
                                                                                    : kReplacement;
    }
    glyph.advance = font.GetCharAdvance(glyph.shown) * scale;
    return glyph;
}

// Calls `visit(glyph, x)` for each glyph from the left while it returns true.
template <class Visit>
void walk(std::string_view line, Visit&& visit) {
    const ImFont& font = *ImGui::GetFont();
    const float scale = ImGui::GetFontSize() / font.FontSize;
    float x = 0.0f;
    for (std::size_t at = 0; at < line.size();) {
        const Glyph glyph = glyph_at(font, scale, line, at);
        if (!visit(glyph, x)) return;
        x += glyph.advance;
        at += glyph.length;
    }
}

}  // namespace

float line_width(std::string_view line) {
    float width = 0.0f;
    walk(line, [&](const Glyph& glyph, float x) {
        width = x + glyph.advance;
        return true;
    });
    return width;
}

float x_of(std::string_view line, std::size_t at) {
    float found = 0.0f;
    walk(line, [&](const Glyph& glyph, float x) {
        found = glyph.at < at ? x + glyph.advance : x;
        return glyph.at + glyph.length < at;
    });
    return found;
}

std::size_t boundary_at_x(std::string_view line, float x) {
    std::size_t found = line.size();
    walk(line, [&](const Glyph& glyph, float glyph_x) {
        if (x >= glyph_x + glyph.advance * 0.5f) return true;
        found = glyph.at;
        return false;
    });
    return found;
}

void draw_line(ImDrawList& draw_list, const ImVec2& origin, unsigned color, std::string_view line, float left,
               float right) {
    const ImFont& font = *ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    walk(line, [&](const Glyph& glyph, float x) {
        const float glyph_left = origin.x + x;
        if (glyph_left > right) return false;
        if (glyph.shown != 0 && glyph_left + glyph.advance >= left) {
            font.RenderChar(&draw_list, size, ImVec2(glyph_left, origin.y), color, glyph.shown);
        }
        return true;
    });
}

}  // namespace ui
