#pragma once

// Keyboard and mouse input in the order the window system reported it, handed to the toolkit a frame's
// share at a time. A frame of the toolkit keeps only whether a key or button is down and where the pointer
// is; it takes the modifiers, the pointer and the wheel first, then its widgets take the characters and one
// key press, or one button change, all with the modifiers as they stand at the frame's end. So a share is
// a run of events that such a frame takes as it happened.

#include <deque>
#include <optional>
#include <variant>
#include <vector>

namespace ui {

enum class Modifier { Ctrl, Shift, Alt, Super };

struct ModifierKey {
    int key = 0;
    Modifier modifier = Modifier::Ctrl;
};

struct KeyTransition {
    int key = 0;
    bool down = false;
};

struct ButtonTransition {
    int button = 0;
    bool down = false;
};

struct PointerPosition {
    float x = 0.0f;
    float y = 0.0f;
};

struct WheelTurn {
    float x = 0.0f;
    float y = 0.0f;
};

// One frame's share, in the order of arrival within each list.
struct FrameInput {
    std::vector<KeyTransition> keys;
    std::vector<char32_t> characters;
    // Where the pointer moved last, if it moved.
    std::optional<PointerPosition> pointer;
    // A button's change ends a share, so there is one at most.
    std::optional<ButtonTransition> button;
    WheelTurn wheel;
};

using InputEvent = std::variant<KeyTransition, char32_t, ButtonTransition, PointerPosition, WheelTurn>;

class InputQueue {
public:
    // The keys that count as modifiers, by the window system's key codes.
    explicit InputQueue(std::vector<ModifierKey> modifier_keys);

    void key(int key, bool down);
    void character(char32_t c);
    void button(int button, bool down);
    void pointer(float x, float y);
    void wheel(float x, float y);
    bool empty() const { return events_.empty(); }

    // The longest run of events from the front that a frame takes as it happened:
    // - nothing follows a button's change, which acts where the pointer was and before what came after it;
    // - the wheel and a button's change come before the frame's characters and key press;
    // - characters come before the frame's one key press; a key press right before a character is the one
    //   that brought it, and needs no frame of its own;
    // - a modifier changes before what takes it: the key press, the button, the wheel, and, but for Shift,
    //   the characters;
    // - a pressed key stays down through its frame, and a button goes up in a frame after the pointer's
    //   last move, so the end of a drag is seen with the button held;
    // - the pointer moves before the wheel turns.
    FrameInput take_frame();

    const std::vector<ModifierKey>& modifier_keys() const { return modifier_keys_; }

private:
    std::vector<ModifierKey> modifier_keys_;
    std::deque<InputEvent> events_;
};

}  // namespace ui
