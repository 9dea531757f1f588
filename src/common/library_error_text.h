#pragma once

#include <exception>
#include <string>

// What a third-party library's exception says, as valid UTF-8. A parser's message quotes the input
// it stopped at, raw bytes included, and such a text goes on into the console log and labels.
std::string library_error_text(const std::exception& error);
