#pragma once

// An editable monospace log that the program keeps appending to while it is shown.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/widgets.h"

namespace ui {

struct OutputLogOptions {
    int min_rows = 25;
    Color text_color;
    Color background;
    // Counted by the owner of the text: each time it changes the text otherwise than by appending to it
    // (a Clear), the count moves on, and the log reads the whole text again.
    std::uint64_t replacements = 0;
};

// A multi-line field on `text`, as wide as the layout or its widest line and as high as its lines (at least
// `min_rows`), meant to sit in a scroll area. `text` is UTF-8. What the user types or deletes changes `text`,
// and nothing else of it: a NUL, a character beyond U+FFFF or an ill-formed byte stays as it is. Text
// appended to `text` while the user edits it joins the edit; caret and selection stay where they were.
// Undo and redo reach back only to the last change of `text` from outside the field. Escape ends the
// editing and keeps the text. Text appended while the area shows the log's end, and another text, bring
// the area back to the lines' start, where the new lines are seen.
// A frame costs the visible lines and what changed, however many lines there are; but a line is laid
// out from its start up to where it is drawn, to the caret and, when output extends it, to its end. So
// a long line costs with its length while it is viewed far to its right, holds the caret near its end or
// grows: several milliseconds a frame for a line of 2 MB (bench/console_frame_time).
void output_log(std::string_view id, std::string& text, const OutputLogOptions& options);

}  // namespace ui
