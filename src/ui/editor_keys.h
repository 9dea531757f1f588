#pragma once

// The keys and typed characters of this frame, applied to a text editor the way the toolkit's own
// multi-line fields take them. Copy, cut and paste go through the toolkit's clipboard.

#include <string>

#include "ui/text_editor.h"

namespace ui {

struct KeysOutcome {
    bool escape = false;
    bool caret_moved = false;
    // How many lines the view scrolls by along with the caret: a page for Page Up and Page Down.
    long scroll_lines = 0;
};

// `page_lines`: how many lines Page Up and Page Down move.
KeysOutcome take_keys(TextEditor& editor, std::string& text, long page_lines);

}  // namespace ui
