/*
 * Checks the two installed-name lookups against fixed lists. A toolchain row counts as installed
 * when an entry equals it, or when an entry begins with it and the next character is a dash. A
 * plain name must match an entry byte for byte. Partial words, a different next character, longer
 * names, changed case, the empty name and an empty list all find nothing.
 */
#include "online/catalog_installed.h"

#include <gtest/gtest.h>

TEST(IsToolchainInstalled, MatchesTheNameAloneOrFollowedByADash) {
    const std::vector<ToolchainEntry> installed = {{"stable-x86_64-unknown-linux-gnu"},
                                                   {"nightly-2024-02-08-x86_64-unknown-linux-gnu"},
                                                   {"1.75.0-x86_64-unknown-linux-gnu"},
                                                   {"beta"}};
    const struct {
        const char* row;
        bool installed;
    } cases[] = {
        {"stable", true},
        {"nightly", true},  // the dated nightly with its host counts for the channel
        {"nightly-2024-02-08", true},
        {"nightly-2024-02-0", false},
        {"beta", true},
        {"1.75.0", true},
        {"1.75", false},  // continues with "." rather than "-"
        {"stab", false},
        {"stable-x86_64-unknown-linux-gnu-extra", false},
        {"", false},
    };
    // Each row is streamed into the failure message, so a failing case names itself.
    for (const auto& c : cases) EXPECT_EQ(is_toolchain_installed(c.row, installed), c.installed) << c.row;
    EXPECT_FALSE(is_toolchain_installed("stable", {}));
}

TEST(IsNameInstalled, MatchesOnlyTheSameText) {
    const std::vector<std::string> installed = {"wasm32-unknown-unknown", "cargo-watch"};
    EXPECT_TRUE(is_name_installed("wasm32-unknown-unknown", installed));
    EXPECT_TRUE(is_name_installed("cargo-watch", installed));
    for (const char* other : {"wasm32", "wasm32-unknown-unknown-x", "cargo", "Cargo-watch", ""}) {
        EXPECT_FALSE(is_name_installed(other, installed)) << other;
    }
}
