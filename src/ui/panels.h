#pragma once

// The four panels of the window. Each takes its room from what the panels added
// before it in the same frame left over; the central panel fills the rest.

#include <string_view>

namespace ui {

void begin_top_panel(std::string_view id);
void end_top_panel();
void begin_left_panel(std::string_view id, float initial_width, float min_width);
void end_left_panel();
void begin_bottom_panel(std::string_view id);
void end_bottom_panel();
void begin_central_panel();
void end_central_panel();

// At least 20 points high and as high as its content; a separator line below.
template <class Body>
void top_panel(std::string_view id, Body&& body) {
    begin_top_panel(id);
    body();
    end_top_panel();
}

// Resizable by dragging its right edge; the toolkit remembers the width.
template <class Body>
void left_panel(std::string_view id, float initial_width, float min_width, Body&& body) {
    begin_left_panel(id, initial_width, min_width);
    body();
    end_left_panel();
}

template <class Body>
void bottom_panel(std::string_view id, Body&& body) {
    begin_bottom_panel(id);
    body();
    end_bottom_panel();
}

template <class Body>
void central_panel(Body&& body) {
    begin_central_panel();
    body();
    end_central_panel();
}

}  // namespace ui
