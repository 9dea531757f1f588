#include "ui/fonts.h"

#include <imgui.h>

#include <array>

#include "platform/font_files.h"

namespace ui {
namespace {

std::array<ImFont*, 4> g_fonts{};

// Latin text plus the symbols the views draw; U+FFFD doubles as the fallback glyph.
constexpr ImWchar kGlyphRanges[] = {
    0x0020, 0x024F,  // Basic Latin to Latin Extended-B
    0x2000, 0x206F,  // General Punctuation
    0x2190, 0x21FF,  // Arrows
    0x25A0, 0x25A0,  // ■
    0x25B6, 0x25B6,  // ▶
    0x2713, 0x2713,  // ✓
    0x2717, 0x2717,  // ✗
    0xFFFD, 0xFFFD,  // replacement character
    0,
};

ImFont* add_font(FontFace face, float size) {
    ImGuiIO& io = ImGui::GetIO();
    if (auto path = font_file(face)) {
        if (ImFont* loaded = io.Fonts->AddFontFromFileTTF(path->c_str(), size, nullptr, kGlyphRanges)) return loaded;
    }
    ImFontConfig config;
    config.SizePixels = size;
    return io.Fonts->AddFontDefault(&config);
}

}  // namespace

void load_fonts() {
    ImGui::GetIO().Fonts->Clear();
    g_fonts[static_cast<int>(FontStyle::Body)] = add_font(FontFace::Proportional, 15.0f);
    g_fonts[static_cast<int>(FontStyle::Strong)] = add_font(FontFace::ProportionalBold, 15.0f);
    g_fonts[static_cast<int>(FontStyle::Heading)] = add_font(FontFace::Proportional, 21.0f);
    g_fonts[static_cast<int>(FontStyle::Monospace)] = add_font(FontFace::Monospace, 14.0f);
}

ImFont* font(FontStyle style) { return g_fonts[static_cast<int>(style)]; }

}  // namespace ui
