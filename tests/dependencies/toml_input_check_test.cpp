/*
 * Tests a check that scans TOML text before parsing and returns nullopt when the text is
 * acceptable, or a sentence naming the first problem with its line and column. One test builds two
 * texts for each way of nesting: one at exactly kMaxTomlNesting levels, and one a level deeper.
 * Another test shows that depth falls back when a bracket closes or a statement ends. A third
 * shows that the contents of strings, comments and values neither nest nor get refused. The last
 * shows that non-ASCII text outside strings and comments is refused, with its position.
 */
#include "dependencies/download/toml_input_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Concatenates part count times; a count of zero gives an empty string.
std::string repeated(std::string_view part, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += part;
    return text;
}

// A key of `count` segments.
std::string dotted_key(std::size_t count) {
    // count must be at least 1, since count - 1 is unsigned; for 3 this gives "a.a.a".
    std::string key = repeated("a.", count - 1);
    key += 'a';
    return key;
}

}  // namespace

TEST(TomlInputCheck, CountsEachWayOfNestingUpToTheLimit) {
    // The expected message below spells out 64, so these cases pass only when the limit is 64.
    constexpr std::size_t limit = kMaxTomlNesting;
    // By the counts these cases use, each of these takes one level: a header's opening bracket
    // (two for [[), each dot in a name, each equals sign, and each opening bracket or brace. In
    // "arrays", the = is level 1 and 63 brackets reach 64, so a 64th bracket is level 65.
    const struct {
        const char* situation;
        std::string at_limit;
        std::string deeper;  // one level more, reached at its last character
    } cases[] = {
        {"arrays", "a = " + repeated("[", limit - 1), "a = " + repeated("[", limit)},
        {"arrays over lines", "a = " + repeated("[\n", limit - 1), "a = " + repeated("[\n", limit - 1) + "["},
        {"inline tables", "a = " + repeated("{b = ", limit / 2 - 1) + "{}",
         "a = " + repeated("{b = ", limit / 2 - 1) + "{b ="},
        {"a dotted key", dotted_key(limit) + " = 1", dotted_key(limit + 1) + " ="},
        {"a table name", "[" + dotted_key(limit) + "]", "[" + dotted_key(limit) + "."},
        {"an array of tables name", "[[" + dotted_key(limit - 1) + "]]", "[[" + dotted_key(limit - 1) + "."},
        {"a key in a named table", "[" + dotted_key(limit / 2) + "]\n" + dotted_key(limit / 2) + " = 1",
         "[" + dotted_key(limit / 2) + "]\n" + dotted_key(limit / 2 + 1) + " ="},
        {"dotted keys in inline tables",
         "a = {" + dotted_key(limit / 2 - 1) + " = {" + dotted_key(limit / 2 - 2) + " = 1}}",
         "a = {" + dotted_key(limit / 2 - 1) + " = {" + dotted_key(limit / 2 - 1) + " ="},
        {"arrays inside a table's array", "[a]\nb = [" + repeated("[", limit - 3) + "]",
         "[a]\nb = [" + repeated("[", limit - 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toml_input_problem(c.at_limit), std::nullopt) << c.situation;
        // Lines count from 1, one more than the newlines in the text.
        const std::size_t last_line = 1 + std::ranges::count(c.deeper, '\n');
        // This gives the 1-based column of the last character. With no newline, rfind returns npos
        // and the unsigned sum wraps to size, so "a = [[" gives 6; for "a = [\n[" it is 7 - 5 - 1
        // = 1.
        const std::size_t last_column = c.deeper.size() - c.deeper.rfind('\n') - 1;
        EXPECT_EQ(toml_input_problem(c.deeper), "nesting deeper than 64 levels at line " + std::to_string(last_line) +
                                                    ", column " + std::to_string(last_column))
            << c.situation;
    }
}

TEST(TomlInputCheck, NestingEndsWithItsBracketOrStatement) {
    // Opens 63 arrays after the = and closes them all, so each of the three copies starts again
    // from the bottom.
    const std::string deep_array =
        "x = " + repeated("[", kMaxTomlNesting - 1) + repeated("]", kMaxTomlNesting - 1) + "\n";
    const std::string long_key = dotted_key(kMaxTomlNesting - 1) + " = 1\n";
    for (const std::string& text : {
             repeated(deep_array, 3),
             repeated(long_key, 3),
             std::string("[").append(dotted_key(kMaxTomlNesting)) + "]\n[b]\n" + long_key,
             "a = [\n" + repeated(" {b = [1, 2]},\n", 100) + "]\n" + long_key,
             "a = {" + repeated(dotted_key(kMaxTomlNesting - 4) + " = 1, ", 3) + "}\n",
         }) {
        EXPECT_EQ(toml_input_problem(text), std::nullopt) << text;
    }
}

TEST(TomlInputCheck, LeavesWhatStringsCommentsAndValuesHold) {
    // A hundred copies of characters that would open nesting or be refused as non-ASCII if they
    // stood outside a string or comment.
    const std::string many = repeated("[{.\u00e9\u3000", 100);
    // The escape cases check that these do not make the scanner misplace where a string ends:
    // backslashes, escaped quotes, line continuations, and a closing run of five quotes.
    for (const std::string& text : std::initializer_list<std::string>{
             "a = \"" + many + "\"",
             "a = '" + many + "'",
             "a = \"\"\"" + many + "\n" + many + "\"\"\"",
             "a = '''" + many + "\n" + many + "'''",
             "a = '''\\" + many + "'''",
             "a = \"\\\"" + many + "\"",
             "a = \"\"\"x\\\"\"\"" + many + "\"\"\"",
             "a = \"\"\"\\\\" + many + "\"\"\"",
             "a = \"\"\"x\\\n  y" + many + "\"\"\"",
             "a = \"\"\"x\"\"\"\"\"\nb = [" + repeated(" 1.5,", 100) + "]",
             "a = 1 # " + many,
             "# " + many,
             "\"" + many + "\" = 1",
             "['" + many + "']",
             "a = [" + repeated("1979-05-27T07:32:00.5, 1e5, 0.1, ", 50) + "]",
             "\xEF\xBB\xBF" "a = 1",
             "a = \f1\v",
             "a = 1979-05-27 07:32:00 # \u00e9",
             "a = [1,\"\u00e9\", true,'\u00e9']",
             "a = {b = 1, c = \"\u00e9\"}",
         }) {
        EXPECT_EQ(toml_input_problem(text), std::nullopt) << text;
    }
}

// Where toml++ asks its whitespace test about a character: after a key or table name, through an unquoted
// value to the next blank or delimiter, after a backslash in a multi-line basic string.
TEST(TomlInputCheck, RefusesNonAsciiWhereTheReaderTestsForWhitespace) {
    // Columns count characters, not bytes: in a = "é" é the second é is at column 9.
    const std::string outside = "non-ASCII character outside a string or comment at line ";
    const std::string escaped = "non-ASCII character after a backslash in a multi-line string at line ";
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"a = 1\u00e9", outside + "1, column 6"},
        {"[a]\nb = [1,\n 2\u00e9]", outside + "3, column 3"},
        {"a = \"\u00e9\" \u00e9", outside + "1, column 9"},
        {"a\u00e9 = 1", outside + "1, column 2"},
        {"[\u00e9]", outside + "1, column 2"},
        {"a = {b = 1\ufefc}", outside + "1, column 11"},
        {"a = 1\n\xEF\xBB\xBF", outside + "2, column 1"},
        {"a = 1\xff", outside + "1, column 6"},
        {"a = 1'\u00e9'", outside + "1, column 7"},
        {"a = [1\"x\u00e9\"]", outside + "1, column 9"},
        {"a = -'\u00e9'", outside + "1, column 7"},
        {"a = 1979-05-27 0'\u00e9'", outside + "1, column 18"},
        {"a = \"\"\"x\\\u00e9\"\"\"", escaped + "1, column 10"},
        {"a = \"\"\"x\\ \t\u00e9\"\"\"", escaped + "1, column 12"},
        {"a = \"\"\"x\\\r\n\n   \u2d30\"\"\"", escaped + "3, column 4"},
    };
    for (const auto& c : cases) EXPECT_EQ(toml_input_problem(c.text), c.problem) << c.text;
}
