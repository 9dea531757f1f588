#include "platform/font_files.h"

std::optional<FontFile> installed_font(FontRole role) {
    for (const std::string_view face : font_faces(role)) {
        if (auto file = read_font_face(role, face)) return file;
    }
    return std::nullopt;
}
