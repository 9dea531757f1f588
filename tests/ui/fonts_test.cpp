/*
 * Checks that ui::load_fonts gives all four styles real glyphs for accented letters and the views'
 * symbols, and gives ideographs to body and monospace text when a CJK face is installed. It also
 * checks that the symbols survive when system faces are missing, that each face a role lists is a
 * different font file, and that glyph places in the atlas stay put once the pixels are freed.
 * expected_glyphs records where each glyph sits in the texture, draw_glyphs runs a real frame, and
 * drawn_with_uv searches that frame's vertices for those places.
 */
#include "ui/fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// The four styles every test walks through.
constexpr ui::FontStyle kStyles[] = {ui::FontStyle::Body, ui::FontStyle::Strong, ui::FontStyle::Heading,
                                     ui::FontStyle::Monospace};
// é ж λ, from file names and localised system messages.
constexpr ImWchar kLetters[] = {0x00E9, 0x0436, 0x03BB};
// ✓ ✗ ▶ ■, which the views draw.
constexpr ImWchar kSymbols[] = {0x2713, 0x2717, 0x25B6, 0x25A0};
// 試 (Japanese and Traditional Chinese) and 试 (Simplified Chinese).
constexpr ImWchar kIdeographs[] = {0x8A66, 0x8BD5};

// Names a style in failure messages; "?" is only reached for a value outside the four listed
// cases.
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
    // Each test starts with a fresh ImGui context and destroys it at the end, since ui::font and
    // ImGui::GetIO read the current context.
    FontsTest() { ImGui::CreateContext(); }
    ~FontsTest() override { ImGui::DestroyContext(); }

    // Whether the font has the glyph and the atlas holds some of its pixels.
    static bool drawn(ui::FontStyle style, ImWchar codepoint) {
        // The no-fallback lookup returns null for a missing codepoint instead of the font's
        // replacement glyph, so a missing glyph fails here.
        const ImFontGlyph* glyph = ui::font(style)->FindGlyphNoFallback(codepoint);
        if (!glyph || !glyph->Visible) return false;
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        // UVs are fractions of the texture, so multiplying by its size gives a pixel rectangle; U0
        // = 0.25 on a 512-wide texture starts at column 128.
        const int left = static_cast<int>(glyph->U0 * atlas.TexWidth);
        const int right = static_cast<int>(glyph->U1 * atlas.TexWidth);
        const int top = static_cast<int>(glyph->V0 * atlas.TexHeight);
        const int bottom = static_cast<int>(glyph->V1 * atlas.TexHeight);
        // Scans the alpha pixels inside the glyph's rectangle, and any non-zero byte counts as
        // drawn, so this must run while the atlas still holds TexPixelsAlpha8.
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (atlas.TexPixelsAlpha8[y * atlas.TexWidth + x] != 0) return true;
            }
        }
        return false;
    }

    // One expectation per codepoint, so every missing glyph is reported, each naming its codepoint
    // in hex, the style and the faces in use.
    static void expect_drawn(ui::FontStyle style, std::span<const ImWchar> codepoints, const std::string& faces) {
        for (const ImWchar codepoint : codepoints) {
            EXPECT_TRUE(drawn(style, codepoint))
                << "U+" << std::hex << codepoint << " in the " << style_name(style) << " font with " << faces;
        }
    }
};

// Where a glyph sat in the texture when it was recorded, kept so later frames can be compared
// against it.
struct PlacedGlyph {
    ui::FontStyle style;
    ImWchar codepoint;
    ImVec2 uv;  // the glyph's top left corner in the texture
};

// Every glyph the tests look for, in each font that must have it.
std::vector<PlacedGlyph> expected_glyphs() {
    // Ideographs are only expected when the system has a CJK face to supply them.
    const bool cjk = installed_font(FontRole::Cjk).has_value();
    std::vector<PlacedGlyph> glyphs;
    for (const ui::FontStyle style : kStyles) {
        // A glyph the font lacks is recorded at (-1, -1), outside the 0..1 texture range, so no
        // drawn vertex can match it.
        const auto add = [&](std::span<const ImWchar> codepoints) {
            for (const ImWchar codepoint : codepoints) {
                const ImFontGlyph* glyph = ui::font(style)->FindGlyphNoFallback(codepoint);
                glyphs.push_back({style, codepoint, glyph ? ImVec2(glyph->U0, glyph->V0) : ImVec2(-1.0f, -1.0f)});
            }
        };
        add(kLetters);
        add(kSymbols);
        // Names, paths and tool output show in these two.
        if (cjk && (style == ui::FontStyle::Body || style == ui::FontStyle::Monospace)) add(kIdeographs);
    }
    return glyphs;
}

// Encodes one codepoint as UTF-8: the input is zero-terminated, and the zeroed 8-byte buffer holds
// the longest 4-byte sequence plus its terminator.
std::string utf8(ImWchar codepoint) {
    const ImWchar text[] = {codepoint, 0};
    char buffer[8] = {};
    ImTextStrToUtf8(buffer, sizeof buffer, text, nullptr);
    return buffer;
}

// A frame that writes each glyph in its font, as the views write text.
void draw_glyphs(const std::vector<PlacedGlyph>& glyphs) {
    ImGuiIO& io = ImGui::GetIO();
    // No ini file is read or written. NewFrame needs a display size and a positive time step
    // before it runs.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1024.0f, 768.0f);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    // The window covers the whole 1024 by 768 display, and each glyph gets its own line in its own
    // font.
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("glyphs");
    for (const PlacedGlyph& glyph : glyphs) {
        ImGui::PushFont(ui::font(glyph.style));
        ImGui::TextUnformatted(utf8(glyph.codepoint).c_str());
        ImGui::PopFont();
    }
    ImGui::End();
    // Render finishes the draw data that drawn_with_uv and the texture-id check read.
    ImGui::Render();
}

// Looks for a vertex whose UV equals the glyph's top-left corner exactly, across all draw lists; a
// match means text was drawn from that spot in the texture.
bool drawn_with_uv(ImVec2 uv) {
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int list = 0; list < data.CmdListsCount; ++list) {
        const ImVector<ImDrawVert>& vertices = data.CmdLists[list]->VtxBuffer;
        const bool found = std::any_of(vertices.begin(), vertices.end(), [&](const ImDrawVert& vertex) {
            return vertex.uv.x == uv.x && vertex.uv.y == uv.y;
        });
        if (found) return true;
    }
    return false;
}

// Each role's installed faces after the first: what the system offers without its preferred ones.
std::optional<FontFile> next_installed_font(FontRole role) {
    // Skips the first face that can be read and returns the next one. With faces A (unreadable), B
    // and C it returns C; with fewer than two readable faces it returns nothing.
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
    // Loads with the faces the system has installed.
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
    // Two ways to load: from each role's second installed face, or from no faces at all. In both,
    // every style must still draw every symbol.
    const std::pair<std::string, std::function<ui::FontFaces()>> cases[] = {
        {"each role's faces but the preferred one", [] { return ui::choose_faces(next_installed_font); }},
        {"no faces at all", [] { return ui::FontFaces{}; }},
    };
    for (const auto& [name, faces] : cases) {
        // Rebuilds the fonts in the same context for each case.
        ui::load_fonts(faces());
        for (const ui::FontStyle style : kStyles) expect_drawn(style, kSymbols, name);
    }
}

TEST_F(FontsTest, EachFaceOfARoleIsItsOwnFileNotTheSystemsStandIn) {
    for (const FontRole role : {FontRole::Proportional, FontRole::ProportionalBold, FontRole::Monospace,
                                FontRole::Symbols, FontRole::Cjk}) {
        // Keeps every face read so far, so each new face is compared with all the earlier ones;
        // equal bytes and the same collection index mean the same font.
        std::vector<FontFile> found;
        for (const std::string_view face : font_faces(role)) {
            auto file = read_font_face(role, face);
            if (!file) continue;
            // The file read must be the face that was asked for.
            EXPECT_EQ(file->face, face);
            for (const FontFile& earlier : found) {
                EXPECT_FALSE(earlier.data == file->data && earlier.collection_index == file->collection_index)
                    << face << " is the same font as " << earlier.face;
            }
            found.push_back(std::move(*file));
        }
    }
}

// The renderer reads the pixels once into its texture (here a stand-in id); from then on text is drawn
// from the texture by the glyphs' places in it, which must outlive the pixels.
TEST_F(FontsTest, EveryGlyphIsDrawnFromTheTextureAfterItsPixelsAreFreed) {
    // Any non-null id marks the texture as made; nothing binds it.
    const ImTextureID kTexture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(7));
    // With a null id the renderer has not uploaded yet, so the pixels must stay.
    const std::pair<const char*, bool> cases[] = {{"once the texture is made", true},
                                                  {"before the texture is made", false}};
    for (const auto& [name, texture_made] : cases) {
        SCOPED_TRACE(name);
        ui::load_fonts();
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Builds the RGBA pixels the way a renderer does before uploading them.
        atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
        atlas.SetTexID(texture_made ? kTexture : ImTextureID{});
        // Places are recorded before the release so they can be compared afterwards.
        const std::vector<PlacedGlyph> glyphs = expected_glyphs();
        for (const PlacedGlyph& glyph : glyphs) {
            EXPECT_TRUE(drawn(glyph.style, glyph.codepoint)) << "U+" << std::hex << glyph.codepoint;
        }

        // Frees the pixels only when the texture id is set; the two expectations below check both
        // cases.
        ui::release_uploaded_font_pixels();
        // Without a texture the pixels are still to be uploaded.
        EXPECT_EQ(atlas.TexPixelsAlpha8 == nullptr, texture_made);
        EXPECT_EQ(atlas.TexPixelsRGBA32 == nullptr, texture_made);

        // Two frames, so the checks below read a frame that follows an earlier drawn frame.
        draw_glyphs(glyphs);
        draw_glyphs(glyphs);
        for (const PlacedGlyph& glyph : glyphs) {
            const ImFontGlyph* found = ui::font(glyph.style)->FindGlyphNoFallback(glyph.codepoint);
            ASSERT_NE(found, nullptr) << "U+" << std::hex << glyph.codepoint << " in the " << style_name(glyph.style) << " font";
            // A glyph whose corner changed has been packed again, which a texture already uploaded
            // would not show.
            EXPECT_TRUE(found->U0 == glyph.uv.x && found->V0 == glyph.uv.y)
                << "U+" << std::hex << glyph.codepoint << " moved in the " << style_name(glyph.style) << " font";
            EXPECT_TRUE(drawn_with_uv(glyph.uv))
                << "U+" << std::hex << glyph.codepoint << " not drawn in the " << style_name(glyph.style) << " font";
        }
        // Frames never build the atlas again.
        EXPECT_EQ(atlas.TexPixelsAlpha8 == nullptr, texture_made);
        // Text is drawn with the id set above, or the null id when there is no texture.
        EXPECT_EQ(ImGui::GetDrawData()->CmdLists[0]->CmdBuffer[0].TextureId, atlas.TexID);
    }
}
