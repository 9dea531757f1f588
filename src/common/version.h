/*
 * The program's name and version, as constants shared at compile time.
 */
#pragma once

inline constexpr const char* kProductName = "Tolvane";
inline constexpr const char* kProductVersion = "1.0.2";
