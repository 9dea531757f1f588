#include "ui/input_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_driver.h"
#include "ui/output_log.h"
#include "ui/panels.h"
#include "ui/widgets.h"

namespace {

enum : int { kCtrl = 1, kShift, kA, kV, kBackspace, kLeft, kRight };

struct Event {
    int key = 0;  // 0: a character
    bool down = false;
    char32_t character = 0;
};

Event down(int key) { return {.key = key, .down = true}; }
Event up(int key) { return {.key = key}; }
Event typed(char c) { return {.character = static_cast<char32_t>(c)}; }

std::string key_name(int key) {
    switch (key) {
        case kCtrl: return "ctrl";
        case kShift: return "shift";
        case kA: return "a";
        case kV: return "v";
        case kBackspace: return "backspace";
        case kLeft: return "left";
        case kRight: return "right";
    }
    return "?";
}

// A frame's share as "'x' 'y' key+ key-": its characters, then its key transitions, each in order.
std::string shown(const ui::FrameInput& frame) {
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    for (const char32_t c : frame.characters) add(std::string{'\'', static_cast<char>(c), '\''});
    for (const ui::KeyTransition& transition : frame.keys) add(key_name(transition.key) + (transition.down ? "+" : "-"));
    return text;
}

}  // namespace

TEST(InputQueue, EachFrameTakesTheLongestRunThatAFrameTakesAsItHappened) {
    const struct {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> frames;
    } cases[] = {
        {"a press and its release take a frame each",
         {down(kBackspace), up(kBackspace)},
         {"backspace+", "backspace-"}},
        {"Ctrl+A, then Backspace",
         {down(kCtrl), down(kA), up(kA), up(kCtrl), down(kBackspace), up(kBackspace)},
         {"ctrl+ a+", "a- ctrl- backspace+", "backspace-"}},
        {"two pastes",
         {down(kCtrl), down(kV), up(kV), down(kV), up(kV), up(kCtrl)},
         {"ctrl+ v+", "v-", "v+", "v- ctrl-"}},
        {"a second key going down waits for the next frame",
         {down(kLeft), down(kRight), up(kLeft), up(kRight)},
         {"left+", "right+ left-", "right-"}},
        {"characters join the key press after them", {typed('a'), typed('b'), down(kBackspace)}, {"'a' 'b' backspace+"}},
        {"a character after a key press waits, after a release it does not",
         {down(kBackspace), typed('x'), up(kBackspace), typed('y')},
         {"backspace+", "'x' 'y' backspace-"}},
        {"a modifier changes before the frame's characters", {typed('x'), down(kCtrl), down(kA)}, {"'x'", "ctrl+ a+"}},
        {"a modifier changes before the frame's key press", {down(kBackspace), down(kCtrl)}, {"backspace+", "ctrl+"}},
        {"Shift held for a character", {down(kShift), typed('A'), up(kShift)}, {"'A' shift+", "shift-"}},
        {"characters alone take one frame", {typed('a'), typed('b'), typed('c')}, {"'a' 'b' 'c'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::InputQueue queue({{kCtrl, ui::Modifier::Ctrl}, {kShift, ui::Modifier::Shift}});
        for (const Event& event : c.events) {
            if (event.key == 0) {
                queue.character(event.character);
            } else {
                queue.key(event.key, event.down);
            }
        }
        std::vector<std::string> frames;
        while (!queue.empty()) frames.push_back(shown(queue.take_frame()));
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(shown(queue.take_frame()), "") << "an empty queue gives an empty frame";
    }
}

// Keys tapped quicker than a frame, all in one batch of events, on the toolkit's field and on the log.
TEST(QuickKeys, APressAndReleaseInOneBatchOfEventsTakeEffect) {
    using Key = UiDriver::Key;
    using Shortcut = UiDriver::Shortcut;
    const struct {
        const char* what;
        std::function<void(UiDriver&)> queue;
        std::string edited;
    } cases[] = {
        {"Backspace",
         [](UiDriver& driver) {
             driver.queue_key(Key::End);
             driver.queue_key(Key::Backspace);
         },
         "some tex"},
        {"Ctrl+A, then Backspace",
         [](UiDriver& driver) {
             driver.queue_shortcut(Shortcut::SelectAll);
             driver.queue_key(Key::Backspace);
         },
         ""},
        {"Backspace between typed characters",
         [](UiDriver& driver) {
             driver.queue_key(Key::End);
             driver.queue_text("ab");
             driver.queue_key(Key::Backspace);
             driver.queue_text("c");
         },
         "some textac"},
        {"Ctrl+A rolled into Backspace",
         [](UiDriver& driver) { driver.queue_roll(Shortcut::SelectAll, Key::Backspace); },
         ""},
        {"Ctrl+A, Ctrl+C, Ctrl+V twice",
         [](UiDriver& driver) {
             driver.queue_shortcut(Shortcut::SelectAll);
             driver.queue_shortcut(Shortcut::Copy);
             driver.queue_shortcut(Shortcut::Paste);
             driver.queue_shortcut(Shortcut::Paste);
         },
         "some textsome text"},
        {"Shift+Home, then typing over the selection",
         [](UiDriver& driver) {
             driver.queue_key(Key::End);
             driver.queue_key(Key::Left);
             driver.queue_key(Key::Home, {.shift = true});
             driver.queue_text("nex");
         },
         "next"},
    };
    const struct {
        const char* name;
        std::function<void(std::string&)> draw;
    } fields[] = {
        {"field", [](std::string& text) { ui::text_field("field", text, {.width = 400.0f}); }},
        {"log", [](std::string& text) { ui::output_log("log", text, {.min_rows = 1}); }},
    };
    for (const auto& field : fields) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(field.name) + ": " + c.what);
            std::string text = "some text";
            UiDriver driver([&] { ui::central_panel([&] { field.draw(text); }); });
            driver.frames(2);
            driver.click(field.name);
            c.queue(driver);
            driver.take_queued_input();
            EXPECT_EQ(text, c.edited);
        }
    }
}
