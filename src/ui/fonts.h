#pragma once

#include <functional>
#include <optional>

#include "platform/font_files.h"

struct ImFont;

namespace ui {

enum class FontStyle { Body, Strong, Heading, Monospace };

// The faces the program's fonts are made of; the toolkit's built-in font stands in for a missing main face.
struct FontFaces {
    std::optional<FontFile> proportional, bold, monospace, symbols, cjk;
};

// For each role the face that `face_for` gives.
FontFaces choose_faces(const std::function<std::optional<FontFile>(FontRole)>& face_for);
// For each role the first face the system has.
FontFaces installed_font_faces();

// Replaces the current GUI context's fonts with ones made of these faces at the current scale and builds
// the atlas (before a frame).
void load_fonts(const FontFaces& faces);
// The same with the installed faces.
void load_fonts();
// Frees the atlas' pixels (20 MiB with the CJK face) once the renderer has made its texture of them,
// which the atlas' texture id tells; glyphs and texture stay. Only `load_fonts` needs pixels again.
void release_uploaded_font_pixels();

ImFont* font(FontStyle style);

}  // namespace ui
