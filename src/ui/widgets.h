#pragma once

// The widgets the views are drawn with. Each draws one item in the current layout. Sizes given and
// measured are in points (ui/scale.h).

#include <string>
#include <string_view>

namespace ui {

struct Color {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color, Color) = default;
};

void heading(std::string_view text);
void label(std::string_view text);
void strong_label(std::string_view text);
void colored_label(Color color, std::string_view text);
bool button(std::string_view label);
bool selectable(std::string_view label, bool selected);
bool checkbox(std::string_view label, bool& checked);

struct TextFieldOptions {
    float width = 0.0f;  // 0: the toolkit's default width; negative: up to the right edge minus that much
    std::string_view hint;
    bool monospace = false;
};
bool text_field(std::string_view id, std::string& text, const TextFieldOptions& options = {});

struct TextAreaOptions {
    float width = -1.0f;
    int rows = 4;
    bool monospace = false;
};
bool text_area(std::string_view id, std::string& text, const TextAreaOptions& options = {});

// A bar filled to `fraction` (held within 0 to 1) with `text` on it; width -1 is the available width.
void progress_bar(float fraction, std::string_view text, float width = -1.0f);
void spinner();
// Opens `address` in the default browser when clicked, if it is an http(s) address.
void hyperlink(std::string_view text, std::string_view address);
// Shows `text` while the pointer rests on the item drawn last.
void hover_text(std::string_view text);
// A line across the current layout: horizontal in a column, vertical in a row.
void separator();
void vertical_space(float points);
// Space between two items of a row, beyond the usual spacing.
void horizontal_space(float points);
float available_width();
float available_height();
// The height that one row of buttons or fields takes, with the usual spacing under it.
float control_row_height();

// The toolkit's input time in seconds since the program started.
double input_time();

}  // namespace ui
