#include "ui/fonts.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <vector>

#include "ui/drawn_symbols.h"
#include "ui/scale.h"

namespace ui {
namespace {

std::array<ImFont*, 4> g_fonts{};

// Latin, Greek and Cyrillic text, the punctuation, arrows and box drawing of tool output, and the
// symbols the views draw; U+FFFD doubles as the fallback glyph.
constexpr ImWchar kTextRanges[] = {
    0x0020, 0x024F,  // Basic Latin to Latin Extended-B
    0x0370, 0x03FF,  // Greek and Coptic
    0x0400, 0x052F,  // Cyrillic and Cyrillic Supplement
    0x2000, 0x206F,  // General Punctuation
    0x2190, 0x21FF,  // Arrows
    0x2500, 0x257F,  // Box Drawing, as in cargo tree
    0x25A0, 0x25A0,  // ■
    0x25B6, 0x25B6,  // ▶
    0x2713, 0x2713,  // ✓
    0x2717, 0x2717,  // ✗
    0xFFFD, 0xFFFD,  // replacement character
    0,
};

// The toolkit's common sets for Simplified Chinese (2,500 ideographs) and Japanese (2,999 kanji, 試
// among them) with kana and CJK punctuation: every ideograph would take an atlas many times larger.
const ImWchar* cjk_ranges() {
    static const std::vector<ImWchar> ranges = [] {
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(atlas.GetGlyphRangesChineseSimplifiedCommon());
        builder.AddRanges(atlas.GetGlyphRangesJapanese());
        ImVector<ImWchar> built;
        builder.BuildRanges(&built);
        return std::vector<ImWchar>(built.begin(), built.end());
    }();
    return ranges.data();
}

struct ProgramFont {
    FontStyle style;
    std::optional<FontFile> FontFaces::*face;
    float points;
    // Only body text and monospace show names, paths and tool output; strong labels and headings
    // show the program's own English texts, and CJK there would double the atlas.
    bool cjk;
};

constexpr ProgramFont kProgramFonts[] = {
    {FontStyle::Body, &FontFaces::proportional, 15.0f, true},
    {FontStyle::Strong, &FontFaces::bold, 15.0f, false},
    {FontStyle::Heading, &FontFaces::proportional, 21.0f, false},
    {FontStyle::Monospace, &FontFaces::monospace, 14.0f, true},
};

// A font's main face, a face merged behind it for the letters and symbols it lacks, or one merged
// behind it for ideographs.
enum class Part { Main, Fallback, Ideographs };

ImFont* add_face(const FontFile& file, float size, Part part) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImFontConfig config;
    config.FontNo = file.collection_index;
    config.MergeMode = part != Part::Main;
    // Ideographs gain little from sub-pixel positions, which would take three times the room.
    if (part == Part::Ideographs) config.OversampleH = 1;
    const ImWchar* ranges = part == Part::Ideographs ? cjk_ranges() : kTextRanges;
    // The toolkit copies a face it is not to own for every font made of it (the 5 MB CJK collection
    // twice, the text face six times), so it is given the data as its own and then told that it is
    // not: the faces outlive the atlas' input, which `load_fonts` drops before it returns.
    ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<char*>(file.data.data()), static_cast<int>(file.data.size()),
                                              size, &config, ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    return font;
}

// Whole pixels, so that lines of text and the items made of them start on whole pixels.
float pixel_size(const ProgramFont& program_font) { return std::round(to_pixels(program_font.points)); }

// The toolkit skips the glyphs that a face before it already gave.
ImFont* add_font(const ProgramFont& program_font, const FontFaces& faces) {
    const std::optional<FontFile>& main = faces.*program_font.face;
    const float size = pixel_size(program_font);
    ImFont* font = nullptr;
    if (main) {
        font = add_face(*main, size, Part::Main);
    } else {
        ImFontConfig config;
        config.SizePixels = size;
        font = ImGui::GetIO().Fonts->AddFontDefault(&config);
    }
    if (faces.symbols) add_face(*faces.symbols, size, Part::Fallback);
    if (faces.cjk && program_font.cjk) add_face(*faces.cjk, size, Part::Ideographs);
    return font;
}

}  // namespace

FontFaces choose_faces(const std::function<std::optional<FontFile>(FontRole)>& face_for) {
    return {
        .proportional = face_for(FontRole::Proportional),
        .bold = face_for(FontRole::ProportionalBold),
        .monospace = face_for(FontRole::Monospace),
        .symbols = face_for(FontRole::Symbols),
        .cjk = face_for(FontRole::Cjk),
    };
}

FontFaces installed_font_faces() { return choose_faces(installed_font); }

void load_fonts(const FontFaces& faces) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    for (const ProgramFont& program_font : kProgramFonts) {
        g_fonts[static_cast<int>(program_font.style)] = add_font(program_font, faces);
    }
    atlas.Build();
    add_missing_symbols(atlas);
    // Drops the atlas' pointers into the faces' data, which goes with them; glyphs and texture stay.
    atlas.ClearInputData();
}

void load_fonts() { load_fonts(installed_font_faces()); }

void release_uploaded_font_pixels() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (atlas.TexID) atlas.ClearTexData();
}

ImFont* font(FontStyle style) { return g_fonts[static_cast<int>(style)]; }

}  // namespace ui
