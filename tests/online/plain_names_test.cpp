/*
 * Checks which names may be passed on as arguments. Both checks reject empty names, a leading
 * dash, dot or underscore, and spaces, semicolons, slashes, line feeds or non-ASCII bytes. Crate
 * names must also fit in 64 characters and refuse dots, while toolchain names accept dots and a
 * 65-character name.
 */
#include "online/plain_names.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlainNames, AcceptOnlyNamesThatCannotActAsOptions) {
    const struct {
        std::string name;
        bool crate, toolchain;
    } cases[] = {
        {"ripgrep", true, true},
        {"cargo-edit_2", true, true},
        {std::string(64, 'a'), true, true},
        {std::string(65, 'a'), false, true},
        {"stable", true, true},
        {"nightly-2024-02-08", true, true},
        {"1.76.0", false, true},
        {"thumbv8m.main-none-eabi", false, true},
        {"_private", false, false},
        {"", false, false},
        {"--locked", false, false},
        {"-V", false, false},
        {".hidden", false, false},
        {"../stable", false, false},
        {"a b", false, false},
        {"a;rm", false, false},
        {"tool\n--force", false, false},
        {"caf\xC3\xA9", false, false},
        {"path/to", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_plain_crate_name(c.name), c.crate) << c.name;
        EXPECT_EQ(is_plain_toolchain_name(c.name), c.toolchain) << c.name;
    }
}
