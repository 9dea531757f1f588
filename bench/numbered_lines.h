#pragma once

// The output of console_throughput's child, print_numbered_lines.

#include <string>

constexpr int kNumberedLines = 1'000'000;

// "line " and a 14-digit number: 20 bytes with the line feed.
inline std::string numbered_line(int number) {
    std::string digits = std::to_string(number);
    return "line " + std::string(14 - digits.size(), '0') + digits + "\n";
}
