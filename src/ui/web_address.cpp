/*
 * Tells whether an address is one of the two web schemes, with at least one character after the
 * scheme.
 */
#include "ui/web_address.h"

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool is_web_address(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (starts_with_ignoring_case(address, scheme) && address.size() > scheme.size()) return true;
    }
    return false;
}

}  // namespace ui
