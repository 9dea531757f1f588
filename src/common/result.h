#pragma once

#include <expected>
#include <string>

// A value or the human-readable text of why there is none.
template <class T>
using Result = std::expected<T, std::string>;
