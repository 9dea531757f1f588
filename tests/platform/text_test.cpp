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
