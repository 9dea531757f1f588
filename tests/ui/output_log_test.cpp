/*
 * Drives the output_log widget through UiDriver, which redraws it in a central panel every frame,
 * and checks the text, clipboard and layout that clicks, drags and key presses produce. The
 * fixture's text starts as ten numbered lines. replace_text stands for the owner handing in
 * another text: it swaps the string and bumps the replacements count passed in the widget's
 * options. Appending to text leaves the count alone. character_point turns a line and column into
 * a screen point from the monospace font's metrics, so clicks land on chosen characters. The last
 * two tests put the log in a bottom-sticking, horizontally scrolling area and check where the view
 * goes.
 */
#include "ui/output_log.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/ui_driver.h"
#include "ui/fonts.h"
#include "ui/layout.h"
#include "ui/panels.h"

using namespace std::string_literals;
using Key = UiDriver::Key;

namespace {

// A key pressed with modifiers held.
struct Press {
    Key key;
    // No modifiers unless given.
    UiDriver::Held held{};
};

// Where the character at `column` of `line` is drawn in a log whose top left is (left, top): the log
// draws one line per font height, one monospace advance per character, inside the frame padding.
ImVec2 character_point(float left, float top, int line, float column) {
    const ImFont& font = *ui::font(ui::FontStyle::Monospace);
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    // A quarter advance into the character puts the click before it, so the caret lands at
    // `column`. Half a font height puts it in the middle of the line vertically.
    return ImVec2(left + padding.x + (column + 0.25f) * font.GetCharAdvance('0'),
                  top + padding.y + (static_cast<float>(line) + 0.5f) * font.FontSize);
}

class OutputLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; ++i) text += "line " + std::to_string(i) + "\n";
        driver.frames(2);
    }

    const ui::DrawnItem& log() const { return *driver.find("log"); }

    // Clicks left of the first character of a line, counted from the top.
    void click_line(int line) {
        // The row height comes from the field's height divided by `lines`, so tests that add or
        // remove lines must update `lines` first, or clicks drift onto the wrong row.
        const float line_height = log().rect.height() / static_cast<float>(lines);
        // Two pixels in from the left edge is left of the first character, which puts the caret at
        // the line's start.
        driver.click_at(log().rect.min_x + 2.0f, log().rect.min_y + (static_cast<float>(line) + 0.5f) * line_height);
    }

    // Ends the editing: the field ends above the bottom of the window.
    void click_below_log() { driver.click_at(log().rect.min_x + 2.0f, 760.0f); }

    void click_character(int line, float column, UiDriver::Held held = {}) {
        const ImVec2 at = character_point(log().rect.min_x, log().rect.min_y, line, column);
        driver.click_at(at.x, at.y, held);
    }

    void press(const std::vector<Press>& presses) {
        for (const Press& press : presses) driver.press_key(press.key, press.held);
    }

    // The text from `original`, the caret placed at a character by a click, after the key presses.
    void edit_from(const std::string& original, int line, float column, const std::vector<Press>& presses) {
        // A frame lets the log take in the new text, and the click below ends any earlier editing,
        // so every case starts from a fresh caret.
        replace_text(original);
        driver.frame();
        click_below_log();
        click_character(line, column);
        press(presses);
    }

    std::string copied() {
        // The copy shortcut fills the clipboard, which is then read back.
        driver.press_shortcut(UiDriver::Shortcut::Copy);
        return driver.clipboard();
    }

    // As its owner does when the text becomes another one.
    void replace_text(std::string replacement) {
        text = std::move(replacement);
        // output_log receives this count, and a changed count tells it the text is another one,
        // not the old one with output added.
        ++replacements;
    }

    // Ten lines and the empty one after the last line end.
    int lines = 11;
    std::string text;
    std::uint64_t replacements = 0;
    // The driver calls this every frame; min_rows of 1 lets the field size itself to its text.
    UiDriver driver{[this] {
        ui::central_panel([this] { ui::output_log("log", text, {.min_rows = 1, .replacements = replacements}); });
    }};
};

}  // namespace

TEST_F(OutputLogTest, AClickPutsTheCursorWhereTheLineIsShownAndTypingEditsTheText) {
    click_line(3);
    driver.type("X");
    EXPECT_NE(text.find("line 2\nXline 3\n"), std::string::npos) << text;

    const float height_before = log().rect.height();
    driver.press_enter();
    driver.press_enter();
    EXPECT_NE(text.find("line 2\nX\n\nline 3\n"), std::string::npos) << "Enter starts a new line";
    // Two Enters added two lines, so click_line must divide the taller field by thirteen rows.
    lines += 2;
    EXPECT_GT(log().rect.height(), height_before + 20.0f) << "the field grows by its two new lines";
    click_line(6);
    driver.type("Y");
    EXPECT_NE(text.find("line 3\nYline 4\n"), std::string::npos) << text;
}

TEST_F(OutputLogTest, NulsWideCharactersAndIllFormedBytesStayByteForByteWhileTheUserEditsElsewhere) {
    const std::string original = text;
    // Each kept line adds a twelfth line before the final empty one.
    lines = 12;
    for (const std::string& kept :
         {"crab \U0001F980 beyond 16 bits\n"s, "a NUL \0 in a line\n"s, "ill-formed \xC3( \xFF\n"s}) {
        SCOPED_TRACE(kept);
        replace_text(original + kept);
        driver.frame();
        click_line(2);
        driver.type("x");
        driver.press_enter();
        click_below_log();
        std::string expected = original + kept;
        expected.insert(expected.find("line 2"), "x\n");
        EXPECT_EQ(text, expected);
    }
}

TEST_F(OutputLogTest, UndoAndRedoTakeTheUsersOwnTypingBackAndForthAlsoAfterLeavingTheField) {
    const std::string before = text;
    click_line(3);
    driver.type("X");
    driver.press_shortcut(UiDriver::Shortcut::Undo);
    EXPECT_EQ(text, before);
    driver.press_shortcut(UiDriver::Shortcut::Redo);
    EXPECT_NE(text.find("line 2\nXline 3\n"), std::string::npos) << text;

    // Leaving the field and clicking into another line does not drop the undo history.
    click_below_log();
    click_line(5);
    driver.press_shortcut(UiDriver::Shortcut::Undo);
    EXPECT_EQ(text, before) << "nothing changed the text meanwhile, so its history still holds";
}

// Every case makes some typing history, then changes the text from outside. After that, neither
// undo nor redo may alter the text. Appending counts as such a change even though it leaves the
// replacements count alone.
TEST_F(OutputLogTest, UndoAndRedoNeverReachBackBeforeAChangeFromOutside) {
    using Change = std::function<void()>;
    const Change clear = [this] { replace_text(""); };
    const Change replace = [this] { replace_text("a new run\n"); };
    const Change append = [this] { text += "more output\n"; };
    const struct {
        const char* what;
        bool while_edited;
        Change change;
    } cases[] = {
        {"cleared", false, clear},
        {"replaced", false, replace},
        {"appended to", false, append},
        {"cleared while edited", true, clear},
        {"replaced while edited", true, replace},
        {"appended to while edited", true, append},
    };
    const std::string original = text;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the original ten lines, which also bumps the replacements count.
        replace_text(original);
        driver.frame();
        click_line(3);
        driver.type("X");
        driver.press_backspace();
        driver.type("YZ");
        // Half the cases leave the field before the change, half change the text while the caret
        // is still in it.
        if (!c.while_edited) click_below_log();
        c.change();
        // The frame lets the log see the change before the field is clicked again.
        driver.frame();
        click_line(1);
        const std::string changed = text;
        driver.press_shortcut(UiDriver::Shortcut::Undo);
        EXPECT_EQ(text, changed);
        driver.press_shortcut(UiDriver::Shortcut::Redo);
        EXPECT_EQ(text, changed);
        driver.type("!");
        // The keys still reach the field after undo and redo refused.
        EXPECT_NE(text.find('!'), std::string::npos) << "the keys went to the field";
        click_below_log();
    }
}

TEST_F(OutputLogTest, AnotherTextIsReadAfreshThoughItEndsAsTheOneBeforeAndIsLonger) {
    // The new text ends exactly as the old one and is longer, which an append would also produce;
    // only the bumped count marks it as another text.
    replace_text("new head\n" + text);
    lines = 12;
    driver.frame();
    click_line(1);
    driver.type("!");
    EXPECT_TRUE(text.starts_with("new head\n!line 0\n")) << text;
}

TEST_F(OutputLogTest, ShiftWithTheCaretKeysSelectsAndCopyTakesTheSelection) {
    const UiDriver::Held shift{.shift = true};
    const UiDriver::Held shift_ctrl{.shift = true, .ctrl = true};
    const struct {
        std::vector<Press> presses;
        std::string selected;
    } cases[] = {
        {{{Key::Right, shift}, {Key::Right, shift}, {Key::Right, shift}}, "lin"},
        {{{Key::Down, shift}}, "line 2\n"},
        {{{Key::End, shift}}, "line 2"},
        {{{Key::Down}, {Key::Up, shift}, {Key::Up, shift}}, "line 1\nline 2\n"},
        {{{Key::End}, {Key::Left, shift_ctrl}}, "2"},
        {{{Key::Right, shift}, {Key::Right, shift}, {Key::Left, shift}}, "l"},
        {{{Key::End, shift_ctrl}}, text.substr(text.find("line 2"))},
    };
    const std::string original = text;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // Clearing the clipboard first means a copy that put nothing there would fail the check.
        driver.set_clipboard("");
        edit_from(original, 2, 0, c.presses);
        EXPECT_EQ(copied(), c.selected);
        // Selecting and copying never change the text.
        EXPECT_EQ(text, original);
    }
}

TEST_F(OutputLogTest, DraggingSelectsFromWhereTheButtonWentDownAndShiftClickExtendsIt) {
    const ImVec2 from = character_point(log().rect.min_x, log().rect.min_y, 1, 0);
    const ImVec2 to = character_point(log().rect.min_x, log().rect.min_y, 3, 4);
    driver.drag(from.x, from.y, to.x, to.y);
    EXPECT_EQ(copied(), "line 1\nline 2\nline");
    click_character(5, 0, {.shift = true});
    EXPECT_EQ(copied(), "line 1\nline 2\nline 3\nline 4\n");
}

TEST_F(OutputLogTest, SelectAllThenCopyCutAndPasteMoveTheWholeText) {
    const std::string original = text;
    click_line(4);
    driver.press_shortcut(UiDriver::Shortcut::SelectAll);
    EXPECT_EQ(copied(), original);
    driver.set_clipboard("");
    driver.press_shortcut(UiDriver::Shortcut::Cut);
    // Cut empties the text and puts all of it on the clipboard.
    EXPECT_EQ(text, "");
    EXPECT_EQ(driver.clipboard(), original);
    driver.press_shortcut(UiDriver::Shortcut::Paste);
    // Each paste inserts the whole clipboard at the caret, so two give the text twice.
    driver.press_shortcut(UiDriver::Shortcut::Paste);
    EXPECT_EQ(text, original + original);
}

TEST_F(OutputLogTest, CopyAndCutOfASelectionHoldingNulsPutAllOfItOnTheClipboardWithEachNulAsTheReplacementCharacter) {
    const std::string original = text;
    // The UTF-8 bytes of the replacement character.
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string line;
        std::string copied;
    } cases[] = {
        {"a NUL \0 inside"s, "a NUL " + replacement + " inside"},
        {"\0 first, last \0"s, replacement + " first, last " + replacement},
        {"two \0\0 in a row"s, "two " + replacement + replacement + " in a row"},
    };
    for (const auto& line : cases) {
        for (const auto shortcut : {UiDriver::Shortcut::Copy, UiDriver::Shortcut::Cut}) {
            const bool cut = shortcut == UiDriver::Shortcut::Cut;
            SCOPED_TRACE(line.copied + (cut ? " cut" : " copied"));
            const std::string with_nul = original + line.line + "\n";
            driver.set_clipboard("");
            // Shift+End selects the NUL line up to, but not including, its newline.
            edit_from(with_nul, 10, 0, {{Key::End, {.shift = true}}});
            driver.press_shortcut(shortcut);
            EXPECT_EQ(driver.clipboard(), line.copied);
            // Cut leaves that newline behind; copy leaves the text, NUL bytes and all, unchanged.
            EXPECT_EQ(text, cut ? original + "\n" : with_nul);
        }
    }
}

TEST_F(OutputLogTest, BackspaceAndDeleteTakeCharactersAndWordsAndJoinLines) {
    const UiDriver::Held ctrl{.ctrl = true};
    const std::string original = text;
    const struct {
        std::vector<Press> presses;
        std::string changed;  // line 2 and what follows
    } cases[] = {
        {{{Key::Backspace}}, "line 2\nlne 3\n"},
        {{{Key::Delete}}, "line 2\nlie 3\n"},
        {{{Key::Backspace, ctrl}}, "line 2\nne 3\n"},
        {{{Key::Delete, ctrl}}, "line 2\nli 3\n"},
        {{{Key::Home}, {Key::Backspace}}, "line 2line 3\n"},
        {{{Key::Up}, {Key::End}, {Key::Delete}}, "line 2line 3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        edit_from(original, 3, 2, c.presses);
        const std::string before = original.substr(0, original.find("line 2"));
        EXPECT_EQ(text, before + c.changed + original.substr(original.find("line 4")));
    }
}

TEST_F(OutputLogTest, HomeEndUpAndDownFollowLinesOfDifferentLengths) {
    const std::string original = "short\na much longer line\n\nmid line\n";
    // Four text lines plus the empty line after the final newline.
    lines = 5;
    const UiDriver::Held ctrl{.ctrl = true};
    const struct {
        std::vector<Press> presses;
        std::string marked;
    } cases[] = {
        {{{Key::Up}}, "short|\na much"},
        {{{Key::Up}, {Key::Down}}, "a much longe|r line"},
        {{{Key::Down}}, "line\n|\nmid"},
        {{{Key::Down}, {Key::Down}}, "mid line|\n"},
        {{{Key::Home}}, "\n|a much"},
        {{{Key::End}}, "longer line|\n"},
        {{{Key::Home, ctrl}}, "|short"},
        {{{Key::End, ctrl}}, "mid line\n|"},
        {{{Key::PageUp}}, "|short"},
        {{{Key::PageDown}}, "mid line\n|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        edit_from(original, 1, 12, c.presses);
        driver.type("|");
        EXPECT_NE(text.find(c.marked), std::string::npos) << text;
    }
}

TEST_F(OutputLogTest, ADoubleClickSelectsAWord) {
    const ImVec2 at = character_point(log().rect.min_x, log().rect.min_y, 4, 1);
    driver.double_click_at(at.x, at.y);
    driver.type("word");
    EXPECT_NE(text.find("line 3\nword 4\n"), std::string::npos) << text;
}

TEST_F(OutputLogTest, EscapeEndsTheEditingAndKeepsTheText) {
    click_line(3);
    driver.type("kept");
    // Escape ends the editing, so later typing goes nowhere.
    driver.press_escape();
    driver.type("lost");
    EXPECT_NE(text.find("line 2\nkeptline 3\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("lost"), std::string::npos);
}

TEST(OutputLogScrolling, TheCaretMovedByKeysStaysInViewAndTakesTheAreaAwayFromTheBottom) {
    constexpr float kAreaHeight = 200.0f;
    std::string text;
    const auto add_lines = [&](int count) {
        for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
    };
    add_lines(5);
    UiDriver driver([&] {
        ui::central_panel([&] {
            const ui::ScrollOptions options{
                .max_height = kAreaHeight, .stick_to_bottom = true, .horizontal_scroll = true};
            // The area is 200 pixels tall, keeps to the bottom as text grows, and scrolls sideways
            // for the log's wide lines.
            ui::scroll_area("area", options, [&] { ui::output_log("log", text, {.min_rows = 1}); });
        });
    });
    driver.frames(2);
    const ui::Rect unscrolled = driver.find("log")->rect;
    const auto log = [&] { return driver.find("log")->rect; };
    add_lines(100);
    // A last line of over 300 characters without a newline makes the log far wider than the area.
    text += std::string(300, 'w') + " the end";
    driver.frames(3);
    EXPECT_LT(log().max_y, unscrolled.min_y + kAreaHeight) << "stuck to the bottom";
    EXPECT_GT(log().width(), unscrolled.width() + 1000.0f) << "as wide as its longest line";
    EXPECT_EQ(log().min_x, unscrolled.min_x);

    // Row 2 measured from the unscrolled top lies in the area's visible part once it has scrolled
    // to the bottom.
    const ImVec2 visible_line = character_point(log().min_x, unscrolled.min_y, 2, 0);
    driver.click_at(visible_line.x, visible_line.y);
    // Ctrl+End puts the caret at the end of the long last line, far to the right.
    driver.press_key(Key::End, {.ctrl = true});
    driver.frame();
    EXPECT_LT(log().min_x, unscrolled.min_x - 1000.0f) << "scrolled right to the caret";
    driver.press_key(Key::Home);
    driver.frame();
    EXPECT_EQ(log().min_x, unscrolled.min_x);

    const float bottom = log().min_y;
    // PageUp moves the caret up past the visible lines, so the area must scroll up to show it.
    driver.press_key(Key::PageUp);
    driver.frame();
    EXPECT_GT(log().min_y, bottom + 50.0f) << "the area left the bottom for the caret";
    // New output would normally pull a bottom-sticking area down, but the caret holds it.
    add_lines(10);
    driver.frames(2);
    EXPECT_GT(log().min_y, bottom + 50.0f) << "and stays where the caret took it";

    // Ctrl+Home takes the caret and the view to the first line.
    driver.press_key(Key::Home, {.ctrl = true});
    driver.frame();
    EXPECT_EQ(log().min_y, unscrolled.min_y);
}

// Each case scrolls to the end and sideways, optionally up, then makes one or no change. The test
// then checks whether the view returns to the start of the lines. It returns for another text, and
// for output appended while the end is in view. It stays for output appended out of sight, and
// when nothing changed.
TEST(OutputLogScrolling, AChangeFromOutsideBringsTheViewBackToTheLinesStartWhereItsNewLinesAre) {
    std::string text;
    std::uint64_t replacements = 0;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    text += std::string(300, 'w') + "\n";
    UiDriver driver([&] {
        ui::central_panel([&] {
            const ui::ScrollOptions options{.max_height = 200.0f, .stick_to_bottom = true, .horizontal_scroll = true};
            ui::scroll_area("area", options, [&] {
                ui::output_log("log", text, {.min_rows = 1, .replacements = replacements});
            });
        });
    });
    driver.frames(3);
    const auto log = [&] { return driver.find("log")->rect; };
    const float lines_start = log().min_x;
    const float over_area_x = lines_start + 50.0f;
    // 50 pixels above the log's bottom as first drawn, a point within the scroll area.
    const float over_area_y = driver.find("log")->rect.max_y - 50.0f;
    const auto scroll_sideways = [&] {
        driver.scroll_wheel(over_area_x, over_area_y, -5.0f, {.shift = true});
        EXPECT_LT(log().min_x, lines_start - 50.0f) << "Shift and the wheel scroll it sideways";
    };
    // A wheel step far larger than needed reaches the bottom.
    const auto to_the_end = [&] { driver.scroll_wheel(over_area_x, over_area_y, -1000.0f); };

    using Change = std::function<void()>;
    const Change append = [&] { text += "more output\n"; };
    // Still as wide, so the view need not come back for want of room.
    const Change replace = [&] {
        text.insert(0, "another run\n");
        ++replacements;
    };
    const struct {
        const char* what;
        bool scrolled_up;
        Change change;
        bool back_at_start;
    } cases[] = {
        {"output appended while the view shows the end", false, append, true},
        {"another text", false, replace, true},
        {"another text while scrolled up", true, replace, true},
        {"output appended while scrolled up, out of sight", true, append, false},
        {"nothing new", false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        to_the_end();
        scroll_sideways();
        // A positive wheel step scrolls up, away from the end.
        if (c.scrolled_up) driver.scroll_wheel(over_area_x, over_area_y, 3.0f);
        const float scrolled_to = log().min_x;
        if (c.change) c.change();
        driver.frame();
        // A repaint is requested exactly when the text changed.
        EXPECT_EQ(driver.repaint_request().has_value(), static_cast<bool>(c.change))
            << "the toolkit scrolls to the new lines in the next frame";
        driver.frame();
        EXPECT_EQ(log().min_x, c.back_at_start ? lines_start : scrolled_to);
    }

    // Scrolled sideways after the output came, the view stays until more comes.
    to_the_end();
    append();
    driver.frames(2);
    // Appending while the end was in view brought the view back to the lines' start.
    ASSERT_EQ(log().min_x, lines_start);
    scroll_sideways();
    const float looked_at = log().min_x;
    driver.frames(3);
    // Later frames without new output leave the sideways scroll where the user put it.
    EXPECT_EQ(log().min_x, looked_at);
    EXPECT_FALSE(driver.repaint_request()) << "settled, it asks for no frames";
}
