#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/recorder.h"
#include "ui/repaint.h"

// Runs GUI frames without a window or renderer and plays the user's part:
// pointing, clicking, dragging and typing. Each frame's drawn items are recorded.
class UiDriver {
public:
    // Text-editing shortcuts, pressed with Ctrl held.
    enum class Shortcut { SelectAll, Copy, Cut, Paste, Undo, Redo };

    explicit UiDriver(std::function<void()> draw);
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    void frame();
    void frames(int count);
    // Seconds of input time that each following frame adds.
    void set_frame_time(double seconds);
    // The window's inner size; 1024 x 768, the program's smallest, until set.
    void set_display_size(float width, float height);

    // Clicks the centre of the `nth` item with that visible label in the last frame.
    void click(std::string_view label, int nth = 0);
    void click_at(float x, float y);
    void drag(float from_x, float from_y, float to_x, float to_y);
    // Turns the mouse wheel with the pointer at the point; positive turns scroll up.
    void scroll_wheel(float x, float y, float notches);
    void type(std::string_view text);
    void press_enter();
    void press_keypad_enter();
    void press_escape();
    void press_backspace();
    void press_shortcut(Shortcut shortcut);

    const std::vector<ui::DrawnItem>& items() const { return items_; }
    const ui::DrawnItem* find(std::string_view label, int nth = 0) const;
    std::vector<std::string> labels(ui::ItemKind kind) const;
    // The repaint that the last frame asked for, if any.
    std::optional<ui::RepaintClock::time_point> repaint_request() const { return repaint_request_; }

private:
    void move_mouse(float x, float y);
    void press(int key);

    std::function<void()> draw_;
    std::vector<ui::DrawnItem> items_;
    std::optional<ui::RepaintClock::time_point> repaint_request_;
};
