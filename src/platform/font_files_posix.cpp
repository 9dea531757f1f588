#include "platform/font_files.h"

#include <unistd.h>

std::optional<std::string> font_file(FontFace face) {
    const char* name = "DejaVuSans.ttf";
    if (face == FontFace::ProportionalBold) name = "DejaVuSans-Bold.ttf";
    if (face == FontFace::Monospace) name = "DejaVuSansMono.ttf";
    std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + name;
    if (access(path.c_str(), R_OK) != 0) return std::nullopt;
    return path;
}
