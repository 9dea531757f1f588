#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "ui/widgets.h"

namespace ui {

struct RowLabel {
    std::string_view text;
    std::optional<Color> color;
    // Makes the label a hyperlink to the address.
    std::string_view address;
};

// Labels left to right with a line between two on the same line, going on in a new line where the
// next one would pass the right edge, so a wide font or a narrow window cuts none off. For a column,
// not a row.
void wrapping_labels(std::span<const RowLabel> labels);

}  // namespace ui
