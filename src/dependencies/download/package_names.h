#pragma once

// The checks on the names and checksums that a lock file gives a package.

#include <string>
#include <string_view>

// Whether the text may serve as one folder name: one ordinary path component of ASCII letters, digits,
// "-", "_", "." and "+" (so not ".", "..", empty, or anything with a separator or drive prefix).
bool is_safe_name(std::string_view text);

// Exactly 64 hexadecimal digits, either case.
bool is_checksum_text(std::string_view text);

// Whether the two texts are the same, letter case ignored.
bool same_checksum(std::string_view a, std::string_view b);

// The text with its letters in lower case.
std::string lower_case_checksum(std::string_view text);
