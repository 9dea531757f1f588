#include "platform/font_files.h"

#include <algorithm>
#include <span>

#include "platform/whole_file.h"

namespace {

struct Candidate {
    std::string_view face;
    const char* path;
};

// Where Debian's font packages put them: fonts-dejavu-core, fonts-liberation, fonts-noto-core,
// fonts-freefont-ttf, fonts-wqy-microhei, fonts-noto-cjk and fonts-droid-fallback.
constexpr Candidate kProportional[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
    {"FreeSans", "/usr/share/fonts/truetype/freefont/FreeSans.ttf"},
};
constexpr Candidate kProportionalBold[] = {
    {"DejaVu Sans Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"Liberation Sans Bold", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {"Noto Sans Bold", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
    {"FreeSans Bold", "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"},
};
constexpr Candidate kMonospace[] = {
    {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    {"Liberation Mono", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"},
    {"Noto Sans Mono", "/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf"},
    {"FreeMono", "/usr/share/fonts/truetype/freefont/FreeMono.ttf"},
};
// Faces with ✓ ✗ ▶ ■, which Liberation and Noto Sans lack.
constexpr Candidate kSymbols[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"Noto Sans Symbols 2", "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf"},
    {"FreeSerif", "/usr/share/fonts/truetype/freefont/FreeSerif.ttf"},
};
constexpr Candidate kCjk[] = {
    {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
    {"Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    {"Droid Sans Fallback", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
};

std::span<const Candidate> candidates(FontRole role) {
    switch (role) {
        case FontRole::Proportional: return kProportional;
        case FontRole::ProportionalBold: return kProportionalBold;
        case FontRole::Monospace: return kMonospace;
        case FontRole::Symbols: return kSymbols;
        case FontRole::Cjk: return kCjk;
    }
    return {};
}

}  // namespace

std::vector<std::string_view> font_faces(FontRole role) {
    std::vector<std::string_view> faces;
    for (const Candidate& candidate : candidates(role)) faces.push_back(candidate.face);
    return faces;
}

std::optional<FontFile> read_font_face(FontRole role, std::string_view face) {
    const auto list = candidates(role);
    const auto found = std::ranges::find(list, face, &Candidate::face);
    if (found == list.end()) return std::nullopt;
    auto data = read_whole_file(found->path);
    if (!data) return std::nullopt;
    return FontFile{std::string(face), std::move(*data)};
}
