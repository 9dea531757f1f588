#pragma once

// Key transitions and typed characters in the order the window system reported them, handed to the
// toolkit a frame's share at a time. The toolkit keeps only whether a key is down, takes a frame's
// characters before its key presses, both with the modifiers as they stand at the frame's end, and its
// fields take one key press a frame; so a share is a run of events that such a frame takes as it happened.

#include <deque>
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

// One frame's share, in the order of arrival within each list.
struct FrameInput {
    std::vector<KeyTransition> keys;
    std::vector<char32_t> characters;
};

class InputQueue {
public:
    // The keys that count as modifiers, by the window system's key codes.
    explicit InputQueue(std::vector<ModifierKey> modifier_keys);

    void key(int key, bool down);
    void character(char32_t c);
    bool empty() const { return events_.empty(); }

    // The longest run of events from the front in which no key changes twice, at most one key other than
    // a modifier goes down, characters come before that press and modifiers change before both.
    FrameInput take_frame();

    const std::vector<ModifierKey>& modifier_keys() const { return modifier_keys_; }

private:
    struct Event {
        bool is_key = false;
        KeyTransition transition;
        char32_t character = 0;
    };

    bool is_modifier(int key) const;

    std::vector<ModifierKey> modifier_keys_;
    std::deque<Event> events_;
};

}  // namespace ui
