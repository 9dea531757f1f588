#include "online/plain_names.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxCrateNameLength = 64;

// ASCII only, whatever the locale says.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_letter_or_digit(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }

}  // namespace

bool is_plain_crate_name(std::string_view name) {
    return !name.empty() && name.size() <= kMaxCrateNameLength && is_ascii_letter(name.front()) &&
           std::ranges::all_of(name, [](char c) { return is_ascii_letter_or_digit(c) || c == '-' || c == '_'; });
}

bool is_plain_toolchain_name(std::string_view name) {
    return !name.empty() && is_ascii_letter_or_digit(name.front()) && std::ranges::all_of(name, [](char c) {
               return is_ascii_letter_or_digit(c) || c == '.' || c == '-' || c == '_';
           });
}
