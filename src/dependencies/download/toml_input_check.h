#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What TOML text from outside must keep to before toml++ 3.3 reads it. Its whitespace test has undefined
// behaviour for many code points from U+00A1 on, and the parser asks it about the character after each
// key and table name, about a number or date and whatever follows it up to the next blank or delimiter,
// and in a multi-line basic string about what follows a backslash. Deeply nested tables, as a long dotted
// key makes them, overflow its recursion.
//
// So, outside strings and comments, only ASCII (TOML allows nothing else there), also where a quote
// follows an unquoted value without a blank; in a multi-line basic string, ASCII as the first character
// after a backslash and any blanks and line ends that follow it; and at most kMaxTomlNesting levels,
// counting each segment of a table name or key, each array and each inline table (after `[a.b]`, the 1
// of `c = [{d = 1}]` is at level 6).
inline constexpr std::size_t kMaxTomlNesting = 64;

// The first thing the text breaks, with its line and column; nothing when it keeps to all.
std::optional<std::string> toml_input_problem(std::string_view text);
