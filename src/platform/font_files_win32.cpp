#include "platform/font_files.h"

#include <windows.h>

#include <array>

#include "platform/utf16.h"

// Faces that every Windows since Vista ships.
std::optional<std::string> font_file(FontFace face) {
    const wchar_t* name = L"segoeui.ttf";
    if (face == FontFace::ProportionalBold) name = L"segoeuib.ttf";
    if (face == FontFace::Monospace) name = L"consola.ttf";
    std::array<wchar_t, MAX_PATH> windows{};
    const UINT length = GetWindowsDirectoryW(windows.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    const std::wstring path = std::wstring(windows.data(), length) + L"\\Fonts\\" + name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    return to_utf8(path);
}
