#include "ui/input_queue.h"

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// The run of events a frame has taken so far, and which events it leaves for a later frame.
class Run {
public:
    explicit Run(const std::vector<ModifierKey>& modifier_keys) : modifier_keys_(modifier_keys) {}

    // `brings_character`: whether a character comes right after the event.
    bool take(const InputEvent& event, bool brings_character) {
        brings_character_ = brings_character;
        const bool fits = !frame_.button && std::visit([this](const auto& taken) { return this->fits(taken); }, event);
        if (fits) std::visit([this](const auto& taken) { add(taken); }, event);
        return fits;
    }

    FrameInput take_frame() { return std::move(frame_); }

private:
    const ModifierKey* modifier_of(int key) const {
        const auto found = std::ranges::find(modifier_keys_, key, &ModifierKey::key);
        return found == modifier_keys_.end() ? nullptr : &*found;
    }

    bool fits(const KeyTransition& transition) const {
        if (const ModifierKey* modifier = modifier_of(transition.key)) {
            return !pressed_ && !scrolled_ && (modifier->modifier == Modifier::Shift || frame_.characters.empty());
        }
        if (!transition.down) return !pressed_ || pressed_key_ != transition.key;
        if (pressed_) return false;
        // The toolkit sees a press only of a key that was up in the frame before.
        return brings_character_ || std::ranges::none_of(frame_.keys, [&](const KeyTransition& taken) {
                   return taken.key == transition.key;
               });
    }
    bool fits(char32_t) const { return !pressed_; }
    bool fits(const ButtonTransition& button) const {
        return !pressed_ && frame_.characters.empty() && (button.down || !frame_.pointer);
    }
    bool fits(const PointerPosition&) const { return !scrolled_; }
    bool fits(const WheelTurn&) const { return !pressed_ && frame_.characters.empty(); }

    void add(const KeyTransition& transition) {
        if (transition.down && !brings_character_ && !modifier_of(transition.key)) {
            pressed_ = true;
            pressed_key_ = transition.key;
        }
        frame_.keys.push_back(transition);
    }
    void add(char32_t c) { frame_.characters.push_back(c); }
    void add(const ButtonTransition& button) { frame_.button = button; }
    void add(const PointerPosition& position) { frame_.pointer = position; }
    void add(const WheelTurn& turn) {
        frame_.wheel.x += turn.x;
        frame_.wheel.y += turn.y;
        scrolled_ = true;
    }

    const std::vector<ModifierKey>& modifier_keys_;
    FrameInput frame_;
    bool brings_character_ = false;
    // The key press the frame acts on, if any.
    bool pressed_ = false;
    int pressed_key_ = 0;
    bool scrolled_ = false;
};

}  // namespace

InputQueue::InputQueue(std::vector<ModifierKey> modifier_keys) : modifier_keys_(std::move(modifier_keys)) {}

void InputQueue::key(int key, bool down) { events_.push_back(KeyTransition{key, down}); }

void InputQueue::character(char32_t c) { events_.push_back(c); }

void InputQueue::button(int button, bool down) { events_.push_back(ButtonTransition{button, down}); }

void InputQueue::pointer(float x, float y) { events_.push_back(PointerPosition{x, y}); }

void InputQueue::wheel(float x, float y) { events_.push_back(WheelTurn{x, y}); }

FrameInput InputQueue::take_frame() {
    Run run(modifier_keys_);
    // A run takes its first event whatever it is, so a queue that holds any gives each frame some.
    while (!events_.empty()) {
        const bool brings_character = events_.size() > 1 && std::holds_alternative<char32_t>(events_[1]);
        if (!run.take(events_.front(), brings_character)) break;
        events_.pop_front();
    }
    return run.take_frame();
}

}  // namespace ui
