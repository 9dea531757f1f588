#include "platform/font_files.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <span>

#include "platform/font_collection.h"
#include "platform/utf16.h"

namespace {

// The faces Windows ships, then free ones that wine passes on from the Linux system it runs on: wine
// offers a program no faces of its own, and maps the Windows names to Liberation Sans. Found by name
// through GDI, which also knows the fonts installed for the user alone.
constexpr std::string_view kProportional[] = {
    "Segoe UI", "Tahoma", "Arial", "Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans",
};
constexpr std::string_view kMonospace[] = {
    "Consolas", "Lucida Console", "Courier New", "Liberation Mono", "DejaVu Sans Mono",
};
// Faces with ✓ ✗ ▶ ■, which Segoe UI and Liberation Sans lack.
constexpr std::string_view kSymbols[] = {"Segoe UI Symbol", "DejaVu Sans"};
// Each East Asian face also by the name that editions of Windows in its language report for it.
// Malgun Gothic is left out: it is a Hangul face, and no Hangul is loaded.
constexpr std::string_view kCjk[] = {
    "Microsoft YaHei", "微软雅黑", "Meiryo", "メイリオ", "SimSun", "宋体",
    "WenQuanYi Micro Hei", "Noto Sans CJK JP", "Droid Sans Fallback",
};

std::span<const std::string_view> faces(FontRole role) {
    switch (role) {
        case FontRole::Proportional:
        case FontRole::ProportionalBold: return kProportional;
        case FontRole::Monospace: return kMonospace;
        case FontRole::Symbols: return kSymbols;
        case FontRole::Cjk: return kCjk;
    }
    return {};
}

// GDI's tag for the whole of a font collection ("ttcf"); table 0 is the selected font from its table
// directory on.
constexpr DWORD kCollectionTable = 0x66637474;

// The first `size` bytes of the table, all of it when `size` is 0.
std::optional<std::string> font_data(HDC dc, DWORD table, DWORD size = 0) {
    if (size == 0) size = GetFontData(dc, table, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) return std::nullopt;
    std::string data(size, '\0');
    if (GetFontData(dc, table, 0, data.data(), size) != size) return std::nullopt;
    return data;
}

// The selected font's file: a collection whole, with the selected font's place in it.
std::optional<FontFile> selected_font_file(HDC dc, std::string_view face) {
    auto collection = font_data(dc, kCollectionTable);
    if (!collection) {
        auto data = font_data(dc, 0);
        if (!data) return std::nullopt;
        return FontFile{std::string(face), std::move(*data)};
    }
    const auto offset_table = font_data(dc, 0, 12);
    if (!offset_table) return std::nullopt;
    const auto directory = font_data(dc, 0, static_cast<DWORD>(table_directory_size(*offset_table)));
    if (!directory) return std::nullopt;
    const auto index = collection_font_index(*collection, *directory);
    if (!index) return std::nullopt;
    return FontFile{std::string(face), std::move(*collection), *index};
}

// A device context with a font selected into it, for as long as it lives.
class SelectedFont {
public:
    explicit SelectedFont(const LOGFONTW& description)
        : dc_(CreateCompatibleDC(nullptr)), font_(CreateFontIndirectW(&description)) {
        if (dc_ && font_) previous_ = SelectObject(dc_, font_);
    }
    ~SelectedFont() {
        if (previous_) SelectObject(dc_, previous_);
        if (font_) DeleteObject(font_);
        if (dc_) DeleteDC(dc_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    // Null when the font could not be selected.
    HDC dc() const { return previous_ ? dc_ : nullptr; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace

std::vector<std::string_view> font_faces(FontRole role) {
    const auto list = faces(role);
    return {list.begin(), list.end()};
}

std::optional<FontFile> read_font_face(FontRole role, std::string_view face) {
    const std::wstring name = to_utf16(face);
    if (name.size() >= LF_FACESIZE) return std::nullopt;
    LOGFONTW description{};
    description.lfHeight = -16;
    description.lfWeight = role == FontRole::ProportionalBold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    std::ranges::copy(name, description.lfFaceName);
    const SelectedFont selected(description);
    if (!selected.dc()) return std::nullopt;
    // For a face it does not have, GDI selects another one.
    std::array<wchar_t, LF_FACESIZE> chosen{};
    if (GetTextFaceW(selected.dc(), LF_FACESIZE, chosen.data()) == 0) return std::nullopt;
    if (CompareStringOrdinal(chosen.data(), -1, name.c_str(), -1, TRUE) != CSTR_EQUAL) return std::nullopt;
    return selected_font_file(selected.dc(), face);
}
