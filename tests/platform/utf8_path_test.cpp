#include "platform/utf8_path.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

TEST(Utf8Path, TextsBecomeTheSystemsOwnNamesAndComeBackUnchanged) {
    const std::string nested = "tolvane/" + unicode_folder_name + "/Cargo.toml";
#ifdef _WIN32
    const std::wstring wide = L"pr\u00FCfung-\u043F\u0440\u043E\u0432\u0435\u0440\u043A\u0430-\u8A66\u9A13";
    EXPECT_EQ(path_from_utf8(unicode_folder_name).native(), wide);
    EXPECT_EQ(path_from_utf8(nested), std::filesystem::path(L"tolvane\\" + wide + L"\\Cargo.toml"));
#else
    EXPECT_EQ(path_from_utf8(unicode_folder_name).native(), unicode_folder_name);
#endif
    for (const std::string& text : {unicode_folder_name, nested, std::string(), std::string("plain")}) {
        EXPECT_EQ(utf8_from_path(path_from_utf8(text)), text);
    }
    EXPECT_EQ(utf8_from_path(path_from_utf8(nested).filename()), "Cargo.toml");
    EXPECT_EQ(utf8_from_path(path_from_utf8(nested).parent_path().filename()), unicode_folder_name);
}

TEST(Utf8Path, WhatCannotBeConvertedIsReplacedRatherThanThrown) {
#ifdef _WIN32
    EXPECT_EQ(path_from_utf8("a\xFF" "b").native(), L"a\uFFFDb");
    EXPECT_EQ(utf8_from_path(std::filesystem::path(std::wstring{L'a', wchar_t(0xD800), L'b'})), "a\uFFFDb");
#else
    // Any bytes are a POSIX name.
    EXPECT_EQ(path_from_utf8("a\xFF" "b").native(), "a\xFF" "b");
    EXPECT_EQ(utf8_from_path(std::filesystem::path("a\xFF" "b")), "a\xFF" "b");
#endif
}
