/*
 * Tests how ui::InputQueue splits raw key, character, button, pointer and wheel events into
 * frames, and whether fast input typed into real fields ends up with the right text. In the first
 * test, the helper queue() feeds each event to the matching InputQueue method, take_frame is
 * called until empty() reports true, and shown() turns each frame into a string to compare with
 * the case's list. The later tests queue keys, shortcuts, typing and clicks on a UiDriver and
 * deliver them in one batch with take_queued_input. They run against both the toolkit's text field
 * and the log's editor and check the text that results.
 */
#include "ui/input_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/ui_driver.h"
#include "ui/output_log.h"
#include "ui/panels.h"
#include "ui/widgets.h"

namespace {

// Key codes start at 1. Ctrl and Shift become modifiers only through the mapping given to the
// queue's constructor.
enum : int { kCtrl = 1, kShift, kA, kV, kBackspace, kLeft, kRight };

// Builders for each InputEvent alternative; typed widens a char to char32_t.
ui::InputEvent down(int key) { return ui::KeyTransition{key, true}; }
ui::InputEvent up(int key) { return ui::KeyTransition{key, false}; }
ui::InputEvent typed(char c) { return static_cast<char32_t>(c); }
ui::InputEvent pressed(int button) { return ui::ButtonTransition{button, true}; }
ui::InputEvent released(int button) { return ui::ButtonTransition{button, false}; }
ui::InputEvent at(float x, float y) { return ui::PointerPosition{x, y}; }
ui::InputEvent turned(float x, float y) { return ui::WheelTurn{x, y}; }

// Sends the event to the InputQueue method for its variant alternative; exactly one get_if
// matches.
void queue(ui::InputQueue& queue, const ui::InputEvent& event) {
    if (const auto* transition = std::get_if<ui::KeyTransition>(&event)) queue.key(transition->key, transition->down);
    if (const auto* c = std::get_if<char32_t>(&event)) queue.character(*c);
    if (const auto* button = std::get_if<ui::ButtonTransition>(&event)) queue.button(button->button, button->down);
    if (const auto* position = std::get_if<ui::PointerPosition>(&event)) queue.pointer(position->x, position->y);
    if (const auto* turn = std::get_if<ui::WheelTurn>(&event)) queue.wheel(turn->x, turn->y);
}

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

// Truncates to whole numbers, so 10.7 shows as "10".
std::string coordinates(float x, float y) {
    return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
}

// A frame's share as "@x,y wheel x,y 'a' 'b' key+ key- button0+": where the pointer moved, how far the
// wheel turned, the characters, the key transitions in order and the button's change.
std::string shown(const ui::FrameInput& frame) {
    std::string text;
    // Joins parts with single spaces and no leading space.
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    // Parts come in a fixed order (pointer, wheel, characters, keys, button) whatever the order of
    // arrival, so a string does not show how kinds were interleaved.
    if (frame.pointer) add(std::string("@").append(coordinates(frame.pointer->x, frame.pointer->y)));
    if (frame.wheel.x != 0.0f || frame.wheel.y != 0.0f) {
        add(std::string("wheel ").append(coordinates(frame.wheel.x, frame.wheel.y)));
    }
    // Narrowing to char only prints ASCII correctly; every case types ASCII.
    for (const char32_t c : frame.characters) add(std::string{'\'', static_cast<char>(c), '\''});
    for (const ui::KeyTransition& transition : frame.keys) add(key_name(transition.key) + (transition.down ? "+" : "-"));
    // A frame carries at most one button change.
    if (frame.button) add("button" + std::to_string(frame.button->button) + (frame.button->down ? "+" : "-"));
    return text;
}

}  // namespace

// Worked case "Ctrl+A, then Backspace": ctrl+ and a+ share frame one. a- cannot share a frame with
// its press, so it opens frame two, and ctrl- and backspace+ join it. backspace- then needs a
// third frame.
TEST(InputQueue, EachFrameTakesTheLongestRunThatAFrameTakesAsItHappened) {
    const struct {
        const char* what;
        std::vector<ui::InputEvent> events;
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
        {"a typed key after a key press waits, a character after a release does not",
         {down(kBackspace), down(kA), typed('a'), up(kBackspace), typed('b')},
         {"backspace+", "'a' 'b' a+ backspace-"}},
        {"a key press right before a character brought it and needs no frame of its own",
         {down(kA), typed('a'), up(kA), down(kA), typed('a'), up(kA)},
         {"'a' 'a' a+ a- a+ a-"}},
        {"a modifier changes before the frame's characters", {typed('x'), down(kCtrl), down(kA)}, {"'x'", "ctrl+ a+"}},
        {"a modifier changes before the frame's key press", {down(kBackspace), down(kCtrl)}, {"backspace+", "ctrl+"}},
        {"Shift held for a character changes with it", {down(kShift), typed('A'), up(kShift)}, {"'A' shift+ shift-"}},
        {"capitals typed key by key take one frame",
         {down(kShift), down(kA), typed('A'), up(kA), up(kShift),
          down(kShift), down(kV), typed('V'), up(kV), up(kShift)},
         {"'A' 'V' shift+ a+ a- shift- shift+ v+ v- shift-"}},
        {"Shift+Left after a typed key takes the same frame",
         {down(kA), typed('a'), up(kA), down(kShift), down(kLeft), up(kLeft), up(kShift)},
         {"'a' a+ a- shift+ left+", "left- shift-"}},
        {"Shift let go before the key it modifies",
         {down(kShift), down(kLeft), up(kShift), up(kLeft)},
         {"shift+ left+", "shift- left-"}},
        {"characters alone take one frame", {typed('a'), typed('b'), typed('c')}, {"'a' 'b' 'c'"}},
        {"a click waits for the keys typed before it",
         {down(kA), typed('a'), up(kA), at(10, 20), pressed(0), released(0)},
         {"@10,20 'a' a+ a-", "button0+", "button0-"}},
        {"keys typed after a click wait for its release",
         {pressed(0), released(0), down(kA), typed('a'), up(kA)},
         {"button0+", "button0-", "'a' a+ a-"}},
        {"a key press after a click waits", {pressed(0), down(kBackspace)}, {"button0+", "backspace+"}},
        {"a click waits for the key press before it", {down(kBackspace), pressed(0)}, {"backspace+", "button0+"}},
        {"a button goes down where the pointer was and up where it was held last",
         {at(1, 1), at(10, 20), pressed(0), at(30, 40), released(0)},
         {"@10,20 button0+", "@30,40", "button0-"}},
        {"Shift held for a click",
         {down(kShift), pressed(0), up(kShift), released(0)},
         {"shift+ button0+", "shift- button0-"}},
        {"a second button waits for the next frame", {pressed(0), pressed(1)}, {"button0+", "button1+"}},
        {"the wheel turns before the frame's characters",
         {turned(0, 1), turned(0, 1), typed('a'), turned(0, 1)},
         {"wheel 0,2 'a'", "wheel 0,1"}},
        {"the wheel turns where the pointer was",
         {at(1, 2), turned(0, 1), at(3, 4), turned(1, 0)},
         {"@1,2 wheel 0,1", "@3,4 wheel 1,0"}},
        {"Shift held for the wheel", {down(kShift), turned(0, 1), up(kShift)}, {"wheel 0,1 shift+", "shift-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new queue for each case, with Ctrl and Shift as modifiers and every other key
        // ordinary.
        ui::InputQueue input({{kCtrl, ui::Modifier::Ctrl}, {kShift, ui::Modifier::Shift}});
        for (const ui::InputEvent& event : c.events) queue(input, event);
        std::vector<std::string> frames;
        while (!input.empty()) frames.push_back(shown(input.take_frame()));
        EXPECT_EQ(frames, c.frames);
        // Taking from an empty queue must still give a frame, with nothing in it.
        EXPECT_EQ(shown(input.take_frame()), "") << "an empty queue gives an empty frame";
    }
}

namespace {

// The two kinds of field that take typed text: the toolkit's own and the log's editor.
struct TypedField {
    // The label the driver clicks to focus the field.
    const char* name;
    // Draws the field, editing the string it is given.
    std::function<void(std::string&)> draw;
};
// Both fields are named after what they draw, and the tests click them by that name.
const TypedField kTypedFields[] = {
    {"field", [](std::string& text) { ui::text_field("field", text, {.width = 400.0f}); }},
    {"log", [](std::string& text) { ui::output_log("log", text, {.min_rows = 1}); }},
};

}  // namespace

// Keys tapped quicker than a frame, all in one batch of events, on the toolkit's field and on the log.
TEST(QuickKeys, APressAndReleaseInOneBatchOfEventsTakeEffect) {
    using Key = UiDriver::Key;
    using Shortcut = UiDriver::Shortcut;
    // Each case queues input after the field is focused and gives the text expected from "some
    // text".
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
        {"capitals typed key by key",
         [](UiDriver& driver) {
             driver.queue_key(Key::End);
             driver.queue_typing(" Echo ABC XYZ");
         },
         "some text Echo ABC XYZ"},
        {"Shift+Home after typed capitals, then typing over the selection",
         [](UiDriver& driver) {
             driver.queue_key(Key::End);
             driver.queue_typing("AB");
             driver.queue_key(Key::Home, {.shift = true});
             driver.queue_typing("Cut");
         },
         "Cut"},
    };
    for (const auto& field : kTypedFields) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(field.name) + ": " + c.what);
            std::string text = "some text";
            // A fresh driver and text for each field and case, so no state carries between runs.
            UiDriver driver([&] { ui::central_panel([&] { field.draw(text); }); });
            // Two frames are drawn before the click, so it lands on a field already shown.
            driver.frames(2);
            driver.click(field.name);
            c.queue(driver);
            // Delivers the whole batch; the text is then checked with no further frames.
            driver.take_queued_input();
            EXPECT_EQ(text, c.edited);
        }
    }
}

// A click typed into the middle of a burst acts after the keys before it and before those after it.
TEST(QuickKeys, AClickTakesTurnWithTheKeysAroundIt) {
    // The typing before the click must reach the focused field, and Take must then copy all of it.
    // The click on "other" moves focus, so "More" must end up there and not in the first field.
    for (const auto& field : kTypedFields) {
        SCOPED_TRACE(field.name);
        std::string text;
        std::string taken;
        std::string other;
        UiDriver driver([&] {
            // The button comes first: in a frame that took both, its press would end the editing before
            // the field took the characters.
            ui::central_panel([&] {
                if (ui::button("Take")) taken = text;
                field.draw(text);
                ui::text_field("other", other, {.width = 400.0f});
            });
        });
        driver.frames(2);
        driver.click(field.name);
        // The long run of capitals gives many Shift transitions, which the queue spreads over
        // several frames before the click.
        driver.queue_typing("echo ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        driver.queue_click("Take");
        driver.queue_click("other");
        driver.queue_typing("More");
        driver.take_queued_input();
        EXPECT_EQ(taken, "echo ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        EXPECT_EQ(text, "echo ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        EXPECT_EQ(other, "More");
    }
}
