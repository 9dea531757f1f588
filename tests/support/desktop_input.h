#pragma once

// Plays the user at a real window, found by its exact title, for the tests that run the window
// shell on a display: pointer moves and clicks land as the system delivers them from a mouse, and
// the window's content is read back as the screen shows it.

#include <string>
#include <string_view>

#include "common/result.h"

// Puts the pointer at a point given in the window's own content coordinates.
Result<void> move_pointer_to(const std::string& window_title, int x, int y);
// Presses and releases the left button where the pointer is, with nothing in between, as a
// touchpad tap or a fast click does.
Result<void> click_quickly(const std::string& window_title);
// Ctrl+A, then Backspace, every press and release sent at once, quicker than the window draws a frame.
Result<void> select_all_and_delete_quickly(const std::string& window_title);
// Types `text` (letters, digits and spaces) key by key as a keyboard does, capitals with Shift held around
// them, then presses and releases the left button where the pointer is: every event sent at once.
Result<void> type_then_click_quickly(const std::string& window_title, std::string_view text);
// Asks the window to close, as its close button would.
Result<void> ask_window_to_close(const std::string& window_title);
// Whether the window is on the screen; a hidden one is not.
Result<bool> window_shown(const std::string& window_title);

// The window's content on the screen: `width` x `height` pixels, row by row from the top, three bytes
// (red, green, blue) each.
struct WindowImage {
    int width = 0;
    int height = 0;
    std::string pixels;
    bool operator==(const WindowImage&) const = default;
};
Result<WindowImage> capture_window(const std::string& window_title);
