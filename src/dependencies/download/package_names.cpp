/*
 * Checks the names and checksums a lock file gives a package, using ASCII-only character tests so
 * that the result does not depend on the locale. Checksum comparison ignores letter case, and
 * `lower_case_checksum` produces the one spelling that is written to disk.
 */
#include "dependencies/download/package_names.h"

#include <algorithm>

namespace {

bool is_ascii_letter_or_digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// For example, "serde_json" and "1.0+build" pass, while "a/b", "é" and ".." are refused.
bool is_safe_name(std::string_view text) {
    // The allowed bytes hold no separator, root or drive prefix, so only "." and ".." remain to refuse.
    if (text.empty() || text == "." || text == "..") return false;
    return std::ranges::all_of(text, [](char c) {
        return is_ascii_letter_or_digit(c) || c == '-' || c == '_' || c == '.' || c == '+';
    });
}

bool is_checksum_text(std::string_view text) { return text.size() == 64 && std::ranges::all_of(text, is_hex_digit); }

bool same_checksum(std::string_view a, std::string_view b) {
    // Texts of different lengths compare unequal, so "ABC" matches "abc" but not "abcd".
    return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::string lower_case_checksum(std::string_view text) {
    std::string lower(text);
    // Only A to Z change; digits and any other bytes are copied as they are.
    std::ranges::transform(lower, lower.begin(), ascii_lower);
    return lower;
}
