#include "platform/text.h"

#include <gtest/gtest.h>

TEST(DecodeUtf8Lossy, ReplacesEachMaximalInvalidSubsequence) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x9C\x93", "caf\xC3\xA9 \xE2\x9C\x93"},
        {"\xFF", r},
        {"a\xFF\xFE" "b", "a" + r + r + "b"},
        {"\xC3", r},                          // truncated at the end
        {"\xE2\x9C" "x", r + "x"},            // truncated three-byte sequence is one replacement
        {"\xF0\x9F\x98", r},                  // truncated four-byte sequence
        {"\xC0\xAF", r + r},                  // overlong lead bytes are never valid
        {"\xED\xA0\x80", r + r + r},          // surrogates
        {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_utf8_lossy(c.bytes), c.text) << c.bytes;
}

TEST(IsValidUtf8, AcceptsOnlyWellFormedText) {
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("stable \xE2\x9C\x93"));
    EXPECT_FALSE(is_valid_utf8("bad \xFF byte"));
    EXPECT_FALSE(is_valid_utf8("cut \xE2\x9C"));
}

TEST(Utf8Character, IsFoundFromEitherEndOnlyWhenWellFormed) {
    const struct {
        std::string text;
        std::size_t at;  // where the character starts, or would
        char32_t code_point;
        std::size_t length;
    } cases[] = {
        {"a", 0, U'a', 1},
        {std::string("\0", 1), 0, 0, 1},
        {"x\xC3\xA9", 1, U'\u00E9', 2},
        {"\xE2\x9C\x93", 0, U'\u2713', 3},
        {"\xF0\x9F\xA6\x80", 0, U'\U0001F980', 4},
        {"\xFF", 0, 0, 0},
        {"\xE2\x9C", 0, 0, 0},  // cut short
        {"\xC0\xAF", 0, 0, 0},  // overlong
        {"\x9C", 0, 0, 0},       // a continuation byte alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Utf8Character at = utf8_character_at(c.text, c.at);
        EXPECT_EQ(at.length, c.length);
        if (c.length > 0) {
            EXPECT_EQ(at.code_point, c.code_point);
        }
        const Utf8Character before = utf8_character_before(c.text, c.text.size());
        EXPECT_EQ(before.length, c.at + c.length == c.text.size() ? c.length : 0u);
        if (before.length > 0) {
            EXPECT_EQ(before.code_point, c.code_point);
        }
    }
    EXPECT_EQ(utf8_character_before("\xE2\x9C\x93\x93", 4).length, 0u) << "a fourth byte is no part of it";
}

TEST(Trim, RemovesUnicodeWhiteSpaceAtBothEnds) {
    const struct {
        std::string text;
        std::string trimmed;
        std::string trimmed_end;
    } cases[] = {
        {"  rustc 1.83.0\r\n", "rustc 1.83.0", "  rustc 1.83.0"},
        {"\t\v\f x \n", "x", "\t\v\f x"},
        {"\xC2\x85\xC2\xA0name\xE3\x80\x80", "name", "\xC2\x85\xC2\xA0name"},            // U+0085 U+00A0 … U+3000
        {"\xE2\x80\x8A" "a b\xE2\x80\xA8\xE2\x80\xAF", "a b", "\xE2\x80\x8A" "a b"},     // U+200A … U+2028 U+202F
        {"\xE2\x80\x8B" "zero-width", "\xE2\x80\x8B" "zero-width", "\xE2\x80\x8B" "zero-width"},  // U+200B is not
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
        {" \r\n ", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim(c.text), c.trimmed) << c.text;
        EXPECT_EQ(trim_end(c.text), c.trimmed_end) << c.text;
    }
}

TEST(SplitLines, CutsAtLineFeedsAndDropsOneCarriageReturnBeforeThem) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(split_lines("a\nb\r\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(split_lines("a\n\nb\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(split_lines("a\r\r\nb\r"), (Lines{"a\r", "b\r"}));
    EXPECT_EQ(split_lines("\n"), (Lines{""}));
    EXPECT_EQ(split_lines(""), Lines{});
}

TEST(SplitWords, TakesRunsBetweenWhiteSpace) {
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(split_words("  stable-x86_64  (default)\t(active)\n"), (Words{"stable-x86_64", "(default)", "(active)"}));
    EXPECT_EQ(split_words("a\xC2\xA0" "b"), (Words{"a", "b"}));
    EXPECT_EQ(split_words(" \t "), Words{});
    EXPECT_EQ(first_word("ripgrep v14.1.0:"), "ripgrep");
    EXPECT_EQ(first_word(""), "");
}
