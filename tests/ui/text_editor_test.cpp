#include "ui/text_editor.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using ui::Deletion;
using ui::Motion;

namespace {

float byte_width(std::string_view line) { return static_cast<float>(line.size()); }

// A text with its editor, the caret and selection anchor placed.
struct Editing {
    Editing(std::string start, std::size_t anchor, std::size_t caret) : text(std::move(start)) {
        editor.appended(text);
        editor.place(text, anchor, false);
        editor.place(text, caret, true);
    }
    Editing(std::string start, std::size_t caret) : Editing(std::move(start), caret, caret) {}

    std::string text;
    ui::TextEditor editor{byte_width};
};

void expect_selection(const ui::TextEditor& editor, std::size_t begin, std::size_t end) {
    EXPECT_EQ(editor.selection().begin, begin);
    EXPECT_EQ(editor.selection().end, end);
}

const std::string kEuro = "\xE2\x82\xAC";
const std::string kCrab = "\xF0\x9F\xA6\x80";

}  // namespace

TEST(TextEditor, MotionsStepOverWholeCharactersWordsAndLines) {
    // "one two" 0-6, "€🦀x" 8-15, "" 17, "last" 18-21.
    const std::string text = "one two\n" + kEuro + kCrab + "x\n\nlast";
    const struct {
        std::size_t from;
        Motion motion;
        std::size_t to;
    } cases[] = {
        {8, Motion::CharacterRight, 11},  {11, Motion::CharacterRight, 15}, {15, Motion::CharacterLeft, 11},
        {8, Motion::CharacterLeft, 7},    {0, Motion::CharacterLeft, 0},    {22, Motion::CharacterRight, 22},
        {0, Motion::WordRight, 3},        {3, Motion::WordRight, 7},        {7, Motion::WordRight, 16},
        {22, Motion::WordLeft, 18},       {18, Motion::WordLeft, 8},        {5, Motion::WordLeft, 4},
        {15, Motion::LineStart, 8},       {8, Motion::LineEnd, 16},         {17, Motion::LineEnd, 17},
        {20, Motion::LineEnd, 22},        {15, Motion::TextStart, 0},       {3, Motion::TextEnd, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", motion " << static_cast<int>(c.motion));
        Editing moved(text, c.from);
        moved.editor.move(moved.text, c.motion, false);
        expect_selection(moved.editor, c.to, c.to);
        Editing extended(text, c.from);
        extended.editor.move(extended.text, c.motion, true);
        EXPECT_EQ(extended.editor.caret(), c.to);
        expect_selection(extended.editor, std::min(c.from, c.to), std::max(c.from, c.to));
    }
}

TEST(TextEditor, ASelectionGivesWayToTheSideTheCaretMovesTo) {
    for (const auto& [motion, to] : {std::pair{Motion::CharacterLeft, 2u}, std::pair{Motion::CharacterRight, 5u}}) {
        Editing editing("abcdefg", 5, 2);
        editing.editor.move(editing.text, motion, false);
        expect_selection(editing.editor, to, to);
    }
}

TEST(TextEditor, UpAndDownKeepTheColumnInCharactersAcrossShorterLines) {
    // "abcdef" 0-5, "ab" 7-8, "€€€€xy" 10-23, "abcdef" 25-30.
    const std::string text = "abcdef\nab\n" + kEuro + kEuro + kEuro + kEuro + "xy\nabcdef";
    Editing editing(text, 5);
    const struct {
        long lines;
        std::size_t caret;
    } steps[] = {{1, 9}, {1, 23}, {1, 30}, {1, 31}, {-1, 23}, {-2, 5}, {-1, 0}, {2, 23}, {-10, 0}, {10, 31}};
    for (const auto& step : steps) {
        editing.editor.move_lines(editing.text, step.lines, false);
        EXPECT_EQ(editing.editor.caret(), step.caret) << "after moving " << step.lines;
    }
    Editing selecting(text, 5);
    selecting.editor.move_lines(selecting.text, 2, true);
    expect_selection(selecting.editor, 5, 23);
    selecting.editor.move(selecting.text, Motion::LineStart, false);
    selecting.editor.move_lines(selecting.text, -1, false);
    EXPECT_EQ(selecting.editor.caret(), 7u) << "a move along the line starts a new column";
}

TEST(TextEditor, BackspaceAndDeleteTakeWholeCharactersAndJoinLines) {
    const struct {
        std::string text;
        std::size_t caret;
        Deletion deletion;
        std::string left;
        std::size_t caret_after;
    } cases[] = {
        {"ab\ncd", 3, Deletion::CharacterBefore, "abcd", 2},
        {"ab\ncd", 2, Deletion::CharacterAfter, "abcd", 2},
        {"a" + kEuro + "b", 4, Deletion::CharacterBefore, "ab", 1},
        {"a" + kEuro + "b", 1, Deletion::CharacterAfter, "ab", 1},
        {"a" + kCrab, 5, Deletion::CharacterBefore, "a", 1},
        {kCrab + "b", 0, Deletion::CharacterAfter, "b", 0},
        {"a\xFF" "b", 2, Deletion::CharacterBefore, "ab", 1},
        {"a\xE2\x82" "b", 1, Deletion::CharacterAfter, "a\x82" "b", 1},  // cut short: bytes one by one
        {"a\0b"s, 1, Deletion::CharacterAfter, "ab", 1},
        {"", 0, Deletion::CharacterBefore, "", 0},
        {"ab", 2, Deletion::CharacterAfter, "ab", 2},
        {"foo bar", 7, Deletion::WordBefore, "foo ", 4},
        {"foo bar", 3, Deletion::WordBefore, " bar", 0},
        {"foo.bar baz", 0, Deletion::WordAfter, ".bar baz", 0},
        {"foo  \n  bar", 3, Deletion::WordAfter, "foo", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.caret);
        Editing editing(c.text, c.caret);
        editing.editor.erase(editing.text, c.deletion);
        EXPECT_EQ(editing.text, c.left);
        EXPECT_EQ(editing.editor.caret(), c.caret_after);
    }
}

TEST(TextEditor, TypingAndDeletingReplaceTheSelection) {
    Editing typed("hello world", 0, 5);
    typed.editor.insert(typed.text, "bye");
    EXPECT_EQ(typed.text, "bye world");
    expect_selection(typed.editor, 3, 3);

    Editing deleted("hello world", 11, 5);
    deleted.editor.erase(deleted.text, Deletion::WordBefore);
    EXPECT_EQ(deleted.text, "hello");
}

TEST(TextEditor, SelectAllCutAndUndoTakeTheWholeTextAndGiveItBack) {
    const std::string text = "one\ntwo " + kCrab + "\n";
    Editing editing(text, 2);
    editing.editor.select_all(editing.text);
    EXPECT_EQ(editing.editor.selected(editing.text), text);
    EXPECT_EQ(editing.editor.cut(editing.text), text);
    EXPECT_EQ(editing.text, "");
    EXPECT_EQ(editing.editor.lines().line_count(), 1u);
    editing.editor.undo(editing.text);
    EXPECT_EQ(editing.text, text);
    EXPECT_EQ(editing.editor.selected(editing.text), text) << "the selection as it was";
    EXPECT_EQ(editing.editor.lines().line_count(), 3u);
}

TEST(TextEditor, UndoAndRedoStepThroughTheEditsAndANewEditEndsTheRedo) {
    Editing editing("xyz", 0);
    editing.editor.insert(editing.text, "a");
    editing.editor.erase(editing.text, Deletion::CharacterAfter);
    EXPECT_EQ(editing.text, "ayz");
    const struct {
        bool undo;
        std::string text;
        std::size_t caret;
    } steps[] = {
        {true, "axyz", 1},  {true, "xyz", 0},  {true, "xyz", 0},  // nothing before the first edit
        {false, "axyz", 1}, {false, "ayz", 1}, {false, "ayz", 1},
    };
    for (const auto& step : steps) {
        if (step.undo) {
            editing.editor.undo(editing.text);
        } else {
            editing.editor.redo(editing.text);
        }
        EXPECT_EQ(editing.text, step.text);
        EXPECT_EQ(editing.editor.caret(), step.caret);
    }
    editing.editor.undo(editing.text);
    editing.editor.insert(editing.text, "b");
    editing.editor.redo(editing.text);
    EXPECT_EQ(editing.text, "abxyz");
}

TEST(TextEditor, AppendedTextKeepsCaretAndSelectionAndEndsTheUndoHistory) {
    Editing editing("abc", 1);
    editing.editor.insert(editing.text, "X");
    editing.editor.place(editing.text, 0, true);
    editing.text += "\nmore output\n";
    EXPECT_TRUE(editing.editor.appended(editing.text));
    expect_selection(editing.editor, 0, 2);
    EXPECT_EQ(editing.editor.caret(), 0u);
    editing.editor.undo(editing.text);
    EXPECT_EQ(editing.text, "aXbc\nmore output\n");
    EXPECT_EQ(editing.editor.lines().line_count(), 3u);
}

TEST(TextEditor, AnotherTextPutsCaretAndSelectionOnItsCharactersAndEndsTheUndoHistory) {
    const struct {
        std::string replacement;
        std::size_t anchor;
        std::size_t caret;
    } cases[] = {
        {"a" + kEuro + kEuro, 1, 4},  // inside characters: their starts
        {"ab", 2, 2},                 // beyond the end: the end
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        // Said to be appended to, a shorter text cannot have been, and is taken as another one.
        for (const bool said_appended : {false, true}) {
            SCOPED_TRACE(c.replacement + (said_appended ? ", said to be appended to" : ""));
            Editing editing("abcdefgh", 2, 5);
            editing.editor.insert(editing.text, "typed");
            editing.editor.place(editing.text, 2, false);
            editing.editor.place(editing.text, 5, true);
            editing.text = c.replacement;
            if (said_appended) {
                EXPECT_TRUE(editing.editor.appended(editing.text));
            } else {
                editing.editor.reset(editing.text);
            }
            EXPECT_EQ(editing.editor.caret(), c.caret);
            expect_selection(editing.editor, std::min(c.anchor, c.caret), std::max(c.anchor, c.caret));
            EXPECT_EQ(editing.editor.lines().line_count(), 1u);
            editing.editor.undo(editing.text);
            EXPECT_EQ(editing.text, c.replacement);
        }
    }
}

TEST(TextEditor, APlaceInsideACharacterIsItsStart) {
    Editing editing("a" + kCrab, 0);
    for (std::size_t at = 1; at < 5; ++at) {
        editing.editor.place(editing.text, at, false);
        EXPECT_EQ(editing.editor.caret(), 1u) << at;
    }
    editing.editor.place(editing.text, 99, false);
    EXPECT_EQ(editing.editor.caret(), 5u);
}

TEST(TextEditor, SelectingAWordTakesTheRunOfOneKindAroundThePlace) {
    const std::string text = "let x_1 = foo.bar;  \n\nend";
    const struct {
        std::size_t at;
        std::string selected;
    } cases[] = {{1, "let"}, {5, "x_1"}, {13, "."}, {10, "foo"}, {18, "  "}, {20, "  "}, {21, ""}, {25, "end"}};
    for (const auto& c : cases) {
        Editing editing(text, 0);
        editing.editor.select_word(editing.text, c.at);
        EXPECT_EQ(editing.editor.selected(editing.text), c.selected) << "at " << c.at;
    }
}
