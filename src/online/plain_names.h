#pragma once

#include <string_view>

// Names that arrive from the network go to rustup and cargo as arguments; only these shapes
// cannot be read as an option or anything but a name.

// ASCII letters, digits, "-" and "_", starting with a letter, at most 64 characters.
bool is_plain_crate_name(std::string_view name);

// Toolchains and targets: ASCII letters, digits, ".", "-" and "_", starting with a letter or digit.
bool is_plain_toolchain_name(std::string_view name);
