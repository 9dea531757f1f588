#pragma once

// The text of what a program wrote, whatever encoding it wrote in.

#include <string>
#include <string_view>

// Valid UTF-8 as it is. Anything else is read, on Windows, in the OEM code page, in which native console
// programs such as cmd write to a pipe; elsewhere each invalid sequence becomes U+FFFD.
std::string text_from_output(std::string_view bytes);
