#include "ui/fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr ui::FontStyle kStyles[] = {ui::FontStyle::Body, ui::FontStyle::Strong, ui::FontStyle::Heading,
                                     ui::FontStyle::Monospace};
// é ж λ, from file names and localised system messages.
constexpr ImWchar kLetters[] = {0x00E9, 0x0436, 0x03BB};
// ✓ ✗ ▶ ■, which the views draw.
constexpr ImWchar kSymbols[] = {0x2713, 0x2717, 0x25B6, 0x25A0};
// 試 (Japanese and Traditional Chinese) and 试 (Simplified Chinese).
constexpr ImWchar kIdeographs[] = {0x8A66, 0x8BD5};

const char* style_name(ui::FontStyle style) {
    switch (style) {
        case ui::FontStyle::Body: return "body";
        case ui::FontStyle::Strong: return "strong";
        case ui::FontStyle::Heading: return "heading";
        case ui::FontStyle::Monospace: return "monospace";
    }
    return "?";
}

class FontsTest : public ::testing::Test {
protected:
    FontsTest() { ImGui::CreateContext(); }
    ~FontsTest() override { ImGui::DestroyContext(); }

    // Whether the font has the glyph and the atlas holds some of its pixels.
    static bool drawn(ui::FontStyle style, ImWchar codepoint) {
        const ImFontGlyph* glyph = ui::font(style)->FindGlyphNoFallback(codepoint);
        if (!glyph || !glyph->Visible) return false;
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        const int left = static_cast<int>(glyph->U0 * atlas.TexWidth);
        const int right = static_cast<int>(glyph->U1 * atlas.TexWidth);
        const int top = static_cast<int>(glyph->V0 * atlas.TexHeight);
        const int bottom = static_cast<int>(glyph->V1 * atlas.TexHeight);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (atlas.TexPixelsAlpha8[y * atlas.TexWidth + x] != 0) return true;
            }
        }
        return false;
    }

    static void expect_drawn(ui::FontStyle style, std::span<const ImWchar> codepoints, const std::string& faces) {
        for (const ImWchar codepoint : codepoints) {
            EXPECT_TRUE(drawn(style, codepoint))
                << "U+" << std::hex << codepoint << " in the " << style_name(style) << " font with " << faces;
        }
    }
};

// Each role's installed faces after the first: what the system offers without its preferred ones.
std::optional<FontFile> next_installed_font(FontRole role) {
    bool passed_first = false;
    for (const std::string_view face : font_faces(role)) {
        auto file = read_font_face(role, face);
        if (!file) continue;
        if (passed_first) return file;
        passed_first = true;
    }
    return std::nullopt;
}

}  // namespace

TEST_F(FontsTest, TheFontsBuiltAtStartHaveTheLettersSymbolsAndIdeographsOfNamesAndMessages) {
    ui::load_fonts();
    const bool cjk = installed_font(FontRole::Cjk).has_value();
    for (const ui::FontStyle style : kStyles) {
        expect_drawn(style, kLetters, "the installed faces");
        expect_drawn(style, kSymbols, "the installed faces");
    }
    // Names, paths and tool output show in these two.
    if (cjk) {
        expect_drawn(ui::FontStyle::Body, kIdeographs, "the installed faces");
        expect_drawn(ui::FontStyle::Monospace, kIdeographs, "the installed faces");
    }
}

TEST_F(FontsTest, TheSymbolsAreThereWhateverFacesTheSystemLacks) {
    const std::pair<std::string, std::function<ui::FontFaces()>> cases[] = {
        {"each role's faces but the preferred one", [] { return ui::choose_faces(next_installed_font); }},
        {"no faces at all", [] { return ui::FontFaces{}; }},
    };
    for (const auto& [name, faces] : cases) {
        ui::load_fonts(faces());
        for (const ui::FontStyle style : kStyles) expect_drawn(style, kSymbols, name);
    }
}

TEST_F(FontsTest, EachFaceOfARoleIsItsOwnFileNotTheSystemsStandIn) {
    for (const FontRole role : {FontRole::Proportional, FontRole::ProportionalBold, FontRole::Monospace,
                                FontRole::Symbols, FontRole::Cjk}) {
        std::vector<FontFile> found;
        for (const std::string_view face : font_faces(role)) {
            auto file = read_font_face(role, face);
            if (!file) continue;
            EXPECT_EQ(file->face, face);
            for (const FontFile& earlier : found) {
                EXPECT_FALSE(earlier.data == file->data && earlier.collection_index == file->collection_index)
                    << face << " is the same font as " << earlier.face;
            }
            found.push_back(std::move(*file));
        }
    }
}
