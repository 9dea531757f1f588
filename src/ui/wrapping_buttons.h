#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace ui {

// Buttons left to right that go on in a new line where the next one would pass the right edge.
// For a column, not a row. The index of the button clicked, if any.
std::optional<std::size_t> wrapping_buttons(std::span<const std::string_view> labels);

}  // namespace ui
