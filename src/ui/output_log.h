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

// A multi-line field on `text`, as wide as the layout or its widest line and as high as its lines (at least
// `min_rows`), meant to sit in a scroll area. `text` is UTF-8. What the user types or deletes changes `text`,
// and nothing else of it: a NUL, a character beyond U+FFFF or an ill-formed byte stays as it is. Text
// appended to `text` while the user edits it joins the edit; caret and selection stay where they were.
// Undo and redo reach back only to the last change of `text` from outside the field. Escape ends the
// editing and keeps the text. Only the visible lines and what changed cost time, however long the text.
void output_log(std::string_view id, std::string& text, const OutputLogOptions& options);

}  // namespace ui
