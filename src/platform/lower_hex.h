/*
 * Turns bytes into lower-case hexadecimal text, two digits per byte, high half first.
 */
#pragma once

#include <span>
#include <string>

// Bytes as two lower-case hexadecimal digits each.
inline std::string lower_hex(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char value : bytes) {
        // For example, 0xA7 gives "a" and then "7".
        hex += digits[value >> 4];
        hex += digits[value & 0x0F];
    }
    return hex;
}
