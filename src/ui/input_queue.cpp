#include "ui/input_queue.h"

#include <algorithm>
#include <utility>

namespace ui {

InputQueue::InputQueue(std::vector<ModifierKey> modifier_keys) : modifier_keys_(std::move(modifier_keys)) {}

void InputQueue::key(int key, bool down) { events_.push_back({.is_key = true, .transition = {key, down}}); }

void InputQueue::character(char32_t c) { events_.push_back({.character = c}); }

bool InputQueue::is_modifier(int key) const {
    return std::ranges::any_of(modifier_keys_, [key](const ModifierKey& modifier) { return modifier.key == key; });
}

FrameInput InputQueue::take_frame() {
    FrameInput frame;
    bool pressed = false;
    const auto changed = [&frame](int key) {
        return std::ranges::any_of(frame.keys, [key](const KeyTransition& taken) { return taken.key == key; });
    };
    while (!events_.empty()) {
        const Event& event = events_.front();
        if (event.is_key) {
            const KeyTransition transition = event.transition;
            if (changed(transition.key)) break;
            if (is_modifier(transition.key)) {
                if (pressed || !frame.characters.empty()) break;
            } else if (transition.down) {
                if (pressed) break;
                pressed = true;
            }
            frame.keys.push_back(transition);
        } else {
            if (pressed) break;
            frame.characters.push_back(event.character);
        }
        events_.pop_front();
    }
    return frame;
}

}  // namespace ui
