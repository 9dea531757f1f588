#include "ui/output_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/ui_driver.h"
#include "ui/panels.h"

using namespace std::string_literals;

namespace {

class OutputLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; ++i) text += "line " + std::to_string(i) + "\n";
        driver.frames(2);
    }

    const ui::DrawnItem& log() const { return *driver.find("log"); }

    // Clicks left of the first character of a line, counted from the top.
    void click_line(int line) {
        const float line_height = log().rect.height() / static_cast<float>(lines);
        driver.click_at(log().rect.min_x + 2.0f, log().rect.min_y + (static_cast<float>(line) + 0.5f) * line_height);
    }

    // Ends the editing: the field ends above the bottom of the window.
    void click_below_log() { driver.click_at(log().rect.min_x + 2.0f, 760.0f); }

    // Ten lines and the empty one after the last line end.
    int lines = 11;
    std::string text;
    UiDriver driver{[this] { ui::central_panel([this] { ui::output_log("log", text, {.min_rows = 1}); }); }};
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
    lines += 2;
    EXPECT_GT(log().rect.height(), height_before + 20.0f) << "the field grows by its two new lines";
    click_line(6);
    driver.type("Y");
    EXPECT_NE(text.find("line 3\nYline 4\n"), std::string::npos) << text;
}

TEST_F(OutputLogTest, TextTheEditorCannotHoldUnchangedStaysReadOnly) {
    for (const std::string& kept : {"crab \U0001F980 beyond 16 bits\n"s, "a NUL \0 in a line\n"s}) {
        SCOPED_TRACE(kept);
        text += kept;
        driver.frame();
        click_line(2);
        driver.type("x");
        driver.press_enter();
        EXPECT_TRUE(text.ends_with("line 9\n" + kept)) << "unchanged";
        EXPECT_EQ(text.find("x"), std::string::npos);
        text.erase(text.size() - kept.size());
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

    click_below_log();
    click_line(5);
    driver.press_shortcut(UiDriver::Shortcut::Undo);
    EXPECT_EQ(text, before) << "nothing changed the text meanwhile, so its history still holds";
}

TEST_F(OutputLogTest, UndoAndRedoNeverReachBackBeforeAChangeFromOutside) {
    using Change = std::function<void(std::string&)>;
    const Change clear = [](std::string& log) { log.clear(); };
    const Change replace = [](std::string& log) { log = "a new run\n"; };
    const Change append = [](std::string& log) { log += "more output\n"; };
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
        text = original;
        driver.frame();
        click_line(3);
        driver.type("X");
        driver.press_backspace();
        driver.type("YZ");
        if (!c.while_edited) click_below_log();
        c.change(text);
        driver.frame();
        click_line(1);
        const std::string changed = text;
        driver.press_shortcut(UiDriver::Shortcut::Undo);
        EXPECT_EQ(text, changed);
        driver.press_shortcut(UiDriver::Shortcut::Redo);
        EXPECT_EQ(text, changed);
        driver.type("!");
        EXPECT_NE(text.find('!'), std::string::npos) << "the keys went to the field";
        click_below_log();
    }
}
