#pragma once

// UTF-8 ⇄ UTF-16 at the Windows API boundary (Windows builds only).

#include <string>
#include <string_view>

// Invalid UTF-8 comes out as U+FFFD.
std::wstring to_utf16(std::string_view utf8);
// Unpaired surrogates come out as U+FFFD.
std::string to_utf8(std::wstring_view utf16);
