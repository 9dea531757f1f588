/*
 * Tests a line index that splits a text into lines, keeps each line's start offset and the widest
 * line's width, and updates itself when the text is appended to, reset or edited in place. Every
 * index is built with measured_bytes, which records each line it is asked to measure in
 * g_measured. Each test can then check exactly which lines an update measured again. It then
 * compares the index with one rebuilt from the final text by expect_as_built_afresh.
 */
#include "ui/line_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::LineIndex;
using Lines = std::vector<std::string>;

namespace {

// Every line measured since the test last cleared it, in order.
Lines g_measured;

// Width is the byte count, so widest() equals the length in bytes of the longest line.
float measured_bytes(std::string_view line) {
    g_measured.emplace_back(line);
    return static_cast<float>(line.size());
}

// An index built afresh from the text, line by line.
void expect_as_built_afresh(const LineIndex& index, std::string_view text) {
    // The fresh index also measures through measured_bytes and adds to g_measured, so callers
    // check g_measured before calling this.
    LineIndex fresh(measured_bytes);
    fresh.reset(text);
    ASSERT_EQ(index.line_count(), fresh.line_count());
    for (std::size_t line = 0; line < fresh.line_count(); ++line) {
        EXPECT_EQ(index.line_start(line), fresh.line_start(line)) << "line " << line;
        EXPECT_EQ(index.line(text, line), fresh.line(text, line)) << "line " << line;
    }
    EXPECT_EQ(index.widest(), fresh.widest());
}

}  // namespace

TEST(LineIndex, AppendedTextIsReadAloneWithOnlyTheLastLineMeasuredAgain) {
    std::string text = "first\nsecond\nthi";
    LineIndex index(measured_bytes);
    EXPECT_TRUE(index.appended(text)) << "grown from the empty text";
    g_measured.clear();
    text += "rd\nfourth\n";
    EXPECT_TRUE(index.appended(text));
    // "first" and "second" are not measured again. The unfinished "thi" is measured again as
    // "third", and the closing "\n" leaves an empty last line that is measured too.
    EXPECT_EQ(g_measured, (Lines{"third", "fourth", ""}));
    // Unchanged text since the last call reports nothing appended.
    EXPECT_FALSE(index.appended(text));
    expect_as_built_afresh(index, text);
    // "second" and "fourth" are six bytes each, the widest lines.
    EXPECT_EQ(index.widest(), 6.0f);
}

TEST(LineIndex, AnotherTextIsIndexedAfreshWhateverItHasInCommonWithTheOneBefore) {
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"shorter", "a\nbb\nccc\n", "xyz"},
        {"emptied", "a\nbb\n", ""},
        {"as long, with another end", "aaaa\nbbbb", "aaaa\ncccc"},
        // Its end as before: no look at the text could tell it from output appended.
        {"longer, with another head", "a\nbb\n" + std::string(100, 'e'), "zzz\nyyyyy\nbb\n" + std::string(100, 'e')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineIndex index(measured_bytes);
        // Each case first grows the index from empty, then hands it a different text through
        // reset.
        index.appended(c.before);
        index.reset(c.after);
        expect_as_built_afresh(index, c.after);
    }
}

// Each case edits a five-line, 24-byte text. For example, "three lines made one" removes the 9
// bytes "ne\ntwo\nth" from offset 6, leaving the single line "o" + "-" + "ree".
TEST(LineIndex, AnEditMeasuresOnlyTheLinesItTouchedAndShiftsTheStartsAfterIt) {
    const std::string original = "zero\none\ntwo\nthree\nfour\n";
    const struct {
        const char* what;
        std::size_t at;
        std::size_t removed;
        std::string inserted;
        Lines measured;
    } cases[] = {
        {"typed into a line", 5, 0, "X", {"Xone"}},
        {"a line broken in two", 5, 0, "a\nb", {"a", "bone"}},
        {"two lines joined", 8, 1, "", {"onetwo"}},
        {"three lines made one", 6, 9, "-", {"o-ree"}},
        {"an end of line made two", 4, 1, "\n\n", {"zero", "", "one"}},
        {"added at the very end", 24, 0, "tail", {"tail"}},
        {"everything deleted", 0, 24, "", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = original;
        LineIndex index(measured_bytes);
        index.appended(text);
        g_measured.clear();
        // The string is edited first; replaced then receives the already edited text with the
        // edit's offset, removed count and inserted size.
        text.replace(c.at, c.removed, c.inserted);
        index.replaced(text, c.at, c.removed, c.inserted.size());
        EXPECT_EQ(g_measured, c.measured);
        expect_as_built_afresh(index, text);
        // After replaced, the index's own record matches the text, so nothing counts as appended.
        EXPECT_FALSE(index.appended(text)) << "the edit is not taken for output appended";
    }
}

// Starts with widths 4, 2, 4 and 1.
TEST(LineIndex, TheWidestLineIsLookedForAgainOnlyWhenTheLastOfItsWidthNarrows) {
    std::string text = "aaaa\nbb\naaaa\nc";
    LineIndex index(measured_bytes);
    index.appended(text);
    const auto erase = [&](std::size_t at, std::size_t count) {
        text.erase(at, count);
        index.replaced(text, at, count, 0);
    };
    // Leaves "aa\nbb\naaaa\nc", widths 2, 2, 4, 1.
    erase(0, 2);
    EXPECT_EQ(index.widest(), 4.0f) << "the other line of four is left";
    // Removes "aaa" from the third line, leaving "aa\nbb\na\nc" with widths 2, 2, 1, 1.
    erase(6, 3);
    EXPECT_EQ(index.widest(), 2.0f);
    expect_as_built_afresh(index, text);
}

TEST(LineIndex, AnOffsetBelongsToTheLineItIsOnItsEndOfLineIncluded) {
    LineIndex index(measured_bytes);
    index.appended("ab\n\ncd");
    const std::size_t lines_of[] = {0, 0, 0, 1, 2, 2, 2};
    for (std::size_t offset = 0; offset < std::size(lines_of); ++offset) {
        EXPECT_EQ(index.line_of(offset), lines_of[offset]) << "offset " << offset;
    }
    // line_end stops before the line's newline.
    EXPECT_EQ(index.line_end(0), 2u);
    EXPECT_EQ(index.line_end(1), 3u);
    EXPECT_EQ(index.line_end(2), 6u);
}
