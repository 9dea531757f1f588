#pragma once

// An editable monospace log that the program keeps appending to while it is shown.

#include <string>
#include <string_view>

#include "ui/widgets.h"

namespace ui {

struct OutputLogOptions {
    int min_rows = 25;
    Color text_color;
    Color background;
};

// A multi-line field on `text`, as wide as the layout and as high as its lines (at least `min_rows`), meant
// to sit in a scroll area. `text` is UTF-8. What the user types or deletes changes `text`. Text appended to
// `text` while the user edits it joins the edit instead of being overwritten by it. Undo and redo reach
// back only to the last change of `text` from outside the field. A text holding a NUL or a character beyond
// U+FFFF can be selected and copied but not edited: the toolkit's editor would change those characters.
// Only the visible lines cost time while the field is not being edited, however long the text grows.
void output_log(std::string_view id, std::string& text, const OutputLogOptions& options);

}  // namespace ui
