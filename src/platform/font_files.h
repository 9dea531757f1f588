#pragma once

#include <optional>
#include <string>

enum class FontFace { Proportional, ProportionalBold, Monospace };

// Path of a font file for the face, when the system has one.
std::optional<std::string> font_file(FontFace face);
