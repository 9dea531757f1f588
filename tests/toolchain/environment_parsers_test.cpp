/*
 * Tests the parsers for rustup and cargo text. scan_rustup_show takes the default host and the
 * active toolchain name from rustup show output. The parse_*_line functions turn one listing line
 * into an entry or nothing. The collect_* functions apply them over whole outputs, keeping the
 * tool's order and dropping lines that give nothing. The inputs include CRLF ends, leading and
 * trailing blanks, blank lines and text with none of the expected prefixes.
 */
#include "toolchain/environment_parsers.h"

#include <gtest/gtest.h>

namespace {

// A full rustup show sample; the lines other than "Default host:" and "name:" must leave the two
// summary fields as they are.
constexpr const char* kRustupShow =
    "Default host: x86_64-unknown-linux-gnu\n"
    "rustup home:  /home/dev/.rustup\n"
    "\n"
    "installed toolchains\n"
    "--------------------\n"
    "stable-x86_64-unknown-linux-gnu (active, default)\n"
    "nightly-x86_64-unknown-linux-gnu\n"
    "\n"
    "active toolchain\n"
    "----------------\n"
    "name: stable-x86_64-unknown-linux-gnu\n"
    "active because: it's the default toolchain\n"
    "installed targets:\n"
    "  wasm32-unknown-unknown\n"
    "  x86_64-unknown-linux-gnu\n";

}  // namespace

TEST(ScanRustupShow, TakesTheHostAndTheActiveToolchainWithoutBlanks) {
    const ShowSummary summary = scan_rustup_show(kRustupShow);
    EXPECT_EQ(summary.default_host, "x86_64-unknown-linux-gnu");
    EXPECT_EQ(summary.active_toolchain, "stable-x86_64-unknown-linux-gnu");
}

// A later "Default host:" replaces an earlier one, while a "name:" is kept only when it is the
// first with a value. Leading blanks before a prefix are allowed, and trailing blanks and "\r" are
// trimmed from the value; "  name:" has no value and is passed over.
TEST(ScanRustupShow, LastHostWinsAndTheFirstNonEmptyNameWins) {
    const ShowSummary summary = scan_rustup_show(
        "Default host: old\r\n"
        "  name:\n"
        "name: first\n"
        "name: second\n"
        "  Default host:   x86_64-pc-windows-msvc  \r\n");
    EXPECT_EQ(summary.default_host, "x86_64-pc-windows-msvc");
    EXPECT_EQ(summary.active_toolchain, "first");
}

// With no matching prefix both fields stay empty, so a failed run's error text gives no host or
// toolchain.
TEST(ScanRustupShow, AnErrorTextWithoutThePrefixesGivesNothing) {
    const ShowSummary summary = scan_rustup_show("ERROR: program not found");
    EXPECT_EQ(summary.default_host, "");
    EXPECT_EQ(summary.active_toolchain, "");
}

// "(active)" and "(default)" may appear in either order, apart or together as "(active, default)".
TEST(ParseToolchainLine, ReadsNameActiveAndDefault) {
    const struct {
        const char* line;
        const char* name;
        bool active;
        bool is_default;
    } cases[] = {
        {"stable-x86_64-unknown-linux-gnu (active, default)", "stable-x86_64-unknown-linux-gnu", true, true},
        {"stable-x86_64-unknown-linux-gnu (default) (active)", "stable-x86_64-unknown-linux-gnu", true, true},
        {"nightly-x86_64-unknown-linux-gnu", "nightly-x86_64-unknown-linux-gnu", false, false},
        {"  beta-x86_64-unknown-linux-gnu (active)\r", "beta-x86_64-unknown-linux-gnu", true, false},
        {"my-default-build", "my-default-build", false, true},
    };
    for (const auto& c : cases) {
        const auto entry = parse_toolchain_line(c.line);
        ASSERT_TRUE(entry.has_value()) << c.line;
        // The name is the text before the first marker, with surrounding blanks and "\r" trimmed.
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->is_active, c.active) << c.line;
        EXPECT_EQ(entry->is_default, c.is_default) << c.line;
    }
    // A line of blanks alone gives no entry.
    EXPECT_FALSE(parse_toolchain_line(" \t ").has_value());
}

// "(installed)" sets installed, a line without a marker is available and not installed, and
// "(unavailable)" or an empty line gives nothing, so such components are left out of the list.
TEST(ParseComponentLine, ReadsNameAndInstalledAndSkipsUnavailable) {
    const auto installed = parse_component_line("cargo-x86_64-unknown-linux-gnu (installed)");
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(installed->name, "cargo-x86_64-unknown-linux-gnu");
    EXPECT_TRUE(installed->installed);
    const auto available = parse_component_line("miri-x86_64-unknown-linux-gnu");
    ASSERT_TRUE(available.has_value());
    EXPECT_FALSE(available->installed);
    EXPECT_FALSE(parse_component_line("rls-x86_64-unknown-linux-gnu (unavailable)").has_value());
    EXPECT_FALSE(parse_component_line("").has_value());
}

TEST(CollectEntries, SkipBlankLinesAndKeepTheToolsOrder) {
    const auto toolchains = collect_toolchain_entries("nightly-x86_64\n\nstable-x86_64 (active, default)\n");
    ASSERT_EQ(toolchains.size(), 2u);
    EXPECT_EQ(toolchains[0].name, "nightly-x86_64");
    EXPECT_EQ(toolchains[1].name, "stable-x86_64");

    const auto components = collect_component_entries(
        "cargo-x86_64-unknown-linux-gnu (installed)\n"
        "rust-docs-x86_64-unknown-linux-gnu\n"
        "rls-x86_64-unknown-linux-gnu (unavailable)\n"
        "\n"
        "rust-src (installed)");
    // Three, not five: the unavailable line and the blank line are dropped, while the last line
    // counts even without a line end.
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[2].name, "rust-src");

    // Each line is trimmed, "\r" included, and lines left empty are dropped.
    EXPECT_EQ(collect_trimmed_lines("  wasm32-unknown-unknown\r\n\n x86_64-unknown-linux-gnu \n"),
              (std::vector<std::string>{"wasm32-unknown-unknown", "x86_64-unknown-linux-gnu"}));
}

// A package line is unindented and ends with a colon; its first word is the name, whatever version
// or path follows. Lines indented by spaces or a tab name executables and are skipped.
TEST(CollectCargoToolNames, TakesPackageLinesAndSkipsExecutables) {
    EXPECT_EQ(collect_cargo_tool_names("ripgrep v14.1.0:\n"
                                       "    rg\n"
                                       "\n"
                                       "cargo-edit v0.12.2 (/home/dev/src/cargo-edit):\n"
                                       "\tcargo-add\n"
                                       "    cargo-rm\n"),
              (std::vector<std::string>{"ripgrep", "cargo-edit"}));
    EXPECT_EQ(collect_cargo_tool_names(""), std::vector<std::string>{});
}
