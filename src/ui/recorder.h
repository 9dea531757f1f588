#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets.h"

namespace ui {

enum class ItemKind {
    Heading,
    Label,
    Button,
    Selectable,
    Checkbox,
    TextField,
    TextArea,
    Combo,
    ProgressBar,
    Spinner,
    Hyperlink,
    CollapsingHeader,
    Window,
};

// In the toolkit's pixels, where the pointer would go.
struct Rect {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
};

// One item as it was drawn in a frame, for tests to inspect.
struct DrawnItem {
    ItemKind kind;
    std::string label;  // the visible label, or the identity of a field or combo box
    std::string id;     // the label as given, with its "##" identity part
    std::string value;  // a field's text, a combo box's shown choice, a progress bar's text
    unsigned identity = 0;  // the toolkit's identity of the item, 0 for one that takes no input
    Rect rect;
    bool enabled = true;
    bool active = false;  // selected entry, ticked box, open header
    bool visible = true;  // some of it lies in the visible part of its window
    std::optional<Color> color;        // a coloured label's colour
    std::optional<std::string> hover;  // the hover text attached to the item
};

// Recording is off unless a test turns it on; the list holds the items of the current frame.
void set_item_recording(bool on);
void clear_recorded_items();
const std::vector<DrawnItem>& recorded_items();

// Records the item the toolkit drew last.
void record_last_item(ItemKind kind, std::string_view label, std::string_view value = {}, bool active = false);
// Add to the item recorded last.
void record_color(Color color);
void record_hover_text(std::string_view text);

// The visible part of a label: everything before "##".
std::string_view visible_label(std::string_view label);

}  // namespace ui
