#include "platform/utf8_path.h"

#include "platform/utf16.h"

// Through the system's own conversion, which replaces what it cannot convert rather than throwing as
// the library's UTF-8 conversions of paths do.
std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(to_utf16(text)); }

std::string utf8_from_path(const std::filesystem::path& path) { return to_utf8(path.native()); }
