#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the program uses a face for. Symbols: merged behind the other faces for the symbols and
// letters they lack; Cjk: merged behind them for Chinese, Japanese and Korean text.
enum class FontRole { Proportional, ProportionalBold, Monospace, Symbols, Cjk };

struct FontFile {
    std::string face;
    std::string data;          // the whole file, all of it for a font collection
    int collection_index = 0;  // the face's font in a collection
};

// The faces the role may use on this system, by the names the system gives them, best first.
std::vector<std::string_view> font_faces(FontRole role);

// A face of the role's list, read whole, when the system has it.
std::optional<FontFile> read_font_face(FontRole role, std::string_view face);

// The first of the role's faces that the system has.
std::optional<FontFile> installed_font(FontRole role);
