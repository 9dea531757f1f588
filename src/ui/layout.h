#pragma once

// Containers that arrange the widgets drawn inside them. Each takes the body
// that draws its content; the body runs only when the content is shown. Sizes are in points.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "ui/widgets.h"

namespace ui {

inline constexpr float kUnbounded = std::numeric_limits<float>::infinity();

struct GridOptions {
    int columns = 1;
    float column_spacing = 8.0f;
    float row_spacing = 4.0f;
    bool striped = false;
    float min_column_width = 0.0f;
};

struct ScrollOptions {
    float max_height = kUnbounded;
    bool stick_to_bottom = false;
    bool shrink_to_content = true;
    // Content wider than the area scrolls sideways, with a horizontal scroll bar.
    bool horizontal_scroll = false;
};

struct FrameOptions {
    float margin = 6.0f;
    // The content takes at least this room; it grows beyond it when it needs more.
    float min_content_width = 0.0f;
    float min_content_height = 0.0f;
    std::optional<Color> fill;
    bool stroke = true;
    // As wide as the available width, with the margin kept on the right of the content too.
    bool fill_width = false;
    bool rounded = true;
};

void begin_horizontal(std::string_view id);
void end_horizontal();
bool begin_grid(std::string_view id, const GridOptions& options);
void end_grid(bool began);
// Starts a new grid row with the next widget.
void end_row();
void begin_scroll_area(std::string_view id, const ScrollOptions& options);
void end_scroll_area(const ScrollOptions& options);
void begin_frame(const FrameOptions& options);
void end_frame(const FrameOptions& options);
bool begin_collapsing_header(std::string_view label, bool default_open);
void end_collapsing_header();
bool begin_floating_window(std::string_view title);
void end_floating_window();
bool begin_combo(std::string_view id, std::string_view shown_choice, float width);
void end_combo();
void begin_disabled(bool disabled);
void end_disabled();
void push_id(std::string_view id);
void push_id(std::int64_t id);
void pop_id();

// Left to right, items centred vertically.
template <class Body>
void horizontal(std::string_view id, Body&& body) {
    begin_horizontal(id);
    body();
    end_horizontal();
}

template <class Body>
void grid(std::string_view id, const GridOptions& options, Body&& body) {
    const bool began = begin_grid(id, options);
    if (began) body();
    end_grid(began);
}

template <class Body>
void scroll_area(std::string_view id, const ScrollOptions& options, Body&& body) {
    begin_scroll_area(id, options);
    body();
    end_scroll_area(options);
}

template <class Body>
void framed_area(const FrameOptions& options, Body&& body) {
    begin_frame(options);
    body();
    end_frame(options);
}

// A bordered group with a 6-point inner margin.
template <class Body>
void group_frame(Body&& body) {
    framed_area(FrameOptions{}, body);
}

// A window above the panels, sized to its content, with no collapse or close control.
template <class Body>
void floating_window(std::string_view title, Body&& body) {
    if (begin_floating_window(title)) body();
    end_floating_window();
}

// Returns whether the header is open; the body runs only then.
template <class Body>
bool collapsing_header(std::string_view label, bool default_open, Body&& body) {
    const bool open = begin_collapsing_header(label, default_open);
    if (open) {
        body();
        end_collapsing_header();
    }
    return open;
}

// The body draws the choices (selectables) while the list is open.
template <class Body>
void combo_box(std::string_view id, std::string_view shown_choice, float width, Body&& body) {
    if (begin_combo(id, shown_choice, width)) {
        body();
        end_combo();
    }
}

template <class Body>
void disabled_if(bool disabled, Body&& body) {
    begin_disabled(disabled);
    body();
    end_disabled();
}

// Gives the widgets inside an identity of their own, for repeated labels.
template <class Key, class Body>
void with_id(Key key, Body&& body) {
    push_id(key);
    body();
    pop_id();
}

}  // namespace ui
