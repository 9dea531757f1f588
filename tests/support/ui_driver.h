#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/input_queue.h"
#include "ui/recorder.h"
#include "ui/repaint.h"

// Modifiers held through a click or a key press.
struct HeldKeys {
    bool shift = false;
    bool ctrl = false;
};

// Runs GUI frames without a window or renderer and plays the user's part:
// pointing, clicking, dragging and typing. Each frame's drawn items are recorded.
class UiDriver {
public:
    // Text-editing shortcuts, pressed with Ctrl held.
    enum class Shortcut { SelectAll, Copy, Cut, Paste, Undo, Redo };
    // Keys that move the caret or delete, pressed with the modifiers held.
    enum class Key { Left, Right, Up, Down, Home, End, PageUp, PageDown, Delete, Backspace };
    using Held = HeldKeys;

    // Draws at `scale` pixels per point, as on a display of that content scale.
    explicit UiDriver(std::function<void()> draw, float scale = 1.0f);
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    void frame();
    void frames(int count);
    // Seconds of input time that each following frame adds.
    void set_frame_time(double seconds);
    // The window's inner size in pixels; until set, the program's smallest, 1024 x 768 points.
    void set_display_size(float width, float height);

    // Clicks the centre of the `nth` item with that visible label in the last frame.
    void click(std::string_view label, int nth = 0);
    void click_at(float x, float y, Held held = {});
    // Two clicks at one point, quick enough to count as one double-click.
    void double_click_at(float x, float y);
    void drag(float from_x, float from_y, float to_x, float to_y);
    // Turns the mouse wheel with the pointer at the point; positive turns scroll up (left with Shift held).
    void scroll_wheel(float x, float y, float notches, Held held = {});
    void type(std::string_view text);
    void press_enter();
    void press_keypad_enter();
    void press_escape();
    void press_backspace();
    void press_shortcut(Shortcut shortcut);
    void press_key(Key key, Held held = {});

    // Quick presses that reach the window within one batch of events, queued as the window shell queues
    // them; take_queued_input() then draws the frames that take them.
    void queue_key(Key key, Held held = {});
    void queue_shortcut(Shortcut shortcut);
    // A quick roll of the fingers: the shortcut's letter, then `next` going down before the letter comes
    // up, Ctrl held throughout.
    void queue_roll(Shortcut shortcut, Key next);
    // Typed characters, without the key transitions that bring them.
    void queue_text(std::string_view text);
    // Letters, digits and spaces typed key by key as a keyboard brings them: each key's press, its
    // character and its release, capitals with Shift held around them.
    void queue_typing(std::string_view text);
    // A quick click at the centre of the `nth` item with that visible label in the last frame: the pointer's
    // move there, then the left button's press and release.
    void queue_click(std::string_view label, int nth = 0);
    // Draws frames while input is queued and each asks for the next, then the one that follows.
    void take_queued_input();

    // The driver's own clipboard, which copy, cut and paste use instead of the system's.
    const std::string& clipboard() const { return clipboard_; }
    void set_clipboard(std::string text) { clipboard_ = std::move(text); }

    const std::vector<ui::DrawnItem>& items() const { return items_; }
    const ui::DrawnItem* find(std::string_view label, int nth = 0) const;
    std::vector<std::string> labels(ui::ItemKind kind) const;
    // The repaint that the last frame asked for, if any.
    std::optional<ui::RepaintClock::time_point> repaint_request() const { return repaint_request_; }

private:
    // The centre of the `nth` item with that visible label in the last frame; a failure when there is none.
    std::optional<std::pair<float, float>> centre_of(std::string_view label, int nth) const;
    void move_mouse(float x, float y);
    void press_button();
    void press(int key);
    void hold(Held held);
    void queue_tap(int key, Held held);

    std::function<void()> draw_;
    std::vector<ui::DrawnItem> items_;
    std::optional<ui::RepaintClock::time_point> repaint_request_;
    std::string clipboard_;
    ui::InputQueue input_;
};
