/*
 * Tests the line scans over release data. available_targets collects the available
 * standard-library targets of a channel manifest. catalog_names turns a manifest list into
 * toolchain names. channel_word classifies a name, and rust_version reads the rust package's
 * version. The cases pin line rules such as exact spacing, section boundaries, quoting,
 * deduplication, byte ordering and the cap on names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/catalog_fixtures.h"
#include "online/release_channels.h"

namespace {

using Names = std::vector<std::string>;

// The names a manifest list gives besides the three channels that are always there.
Names extra_names(std::string_view manifest_list) {
    // The three channel names are removed wherever they appear, so each case lists only what its
    // own line added. A stable or beta line therefore adds nothing visible.
    Names names = catalog_names(manifest_list);
    std::erase_if(names, [](const std::string& name) {
        return name == "stable" || name == "beta" || name == "nightly";
    });
    return names;
}

}  // namespace

TEST(AvailableTargets, TakesTheStandardLibraryTargetsThatAreAvailable) {
    EXPECT_EQ(available_targets(kChannelManifest),
              (Names{"aarch64-apple-darwin", "thumbv8m.main-none-eabi", "wasm32-unknown-unknown",
                     "x86_64-unknown-linux-gnu"}));
}

TEST(AvailableTargets, FollowsTheLineRules) {
    // A target counts only under a header exactly pkg.rust-std.target.<name> with a non-empty
    // name. A later line in that section, after surrounding whitespace and a carriage return are
    // trimmed, must read exactly "available = true". The flag then stays set until the next
    // header. Results are deduplicated and sorted by bytes, so "Zz" comes before "zz".
    const struct {
        const char* why;
        std::string_view manifest;
        Names targets;
    } cases[] = {
        {"false, or no blanks around the sign, does not count",
         "[pkg.rust-std.target.a]\navailable = false\n[pkg.rust-std.target.b]\navailable=true\n"
         "[pkg.rust-std.target.c]\navailable  = true\n",
         {}},
        {"indentation, a carriage return and no final line feed still count",
         "[pkg.rust-std.target.a]\r\n  available = true\r\n[pkg.rust-std.target.b]\nurl = \"x\"\n\tavailable = true",
         {"a", "b"}},
        {"the flag outside a target section counts for nothing",
         "available = true\n[pkg.rust-std]\navailable = true\n[pkg.rust-std.target.]\navailable = true\n"
         "[pkg.rust.target.x]\navailable = true\n[pkg.rust-std.target.y]\n",
         {}},
        {"a later false does not clear the flag; the next header does",
         "[pkg.rust-std.target.a]\navailable = true\navailable = false\n[pkg.rust-std.target.b]\n", {"a"}},
        {"listed once, ascending by bytes",
         "[pkg.rust-std.target.\xC3\xA9]\navailable = true\n[pkg.rust-std.target.zz]\navailable = true\n"
         "[pkg.rust-std.target.Zz]\navailable = true\n[pkg.rust-std.target.zz]\navailable = true\n",
         {"Zz", "zz", "\xC3\xA9"}},
        {"a quoted name loses its quotes; an empty quoted name is none",
         "[pkg.rust-std.target.\"x.y\"]\navailable = true\n[pkg.rust-std.target.\"\"]\navailable = true\n", {"x.y"}},
        {"no available target", "[pkg.rust]\nversion = \"1.76.0\"\n", {}},
        {"another format", "{\"pkg\": {\"rust-std\": {}}}", {}},
    };
    // Each case's reason is printed with its failure.
    for (const auto& c : cases) EXPECT_EQ(available_targets(c.manifest), c.targets) << c.why;
}

// A line counts only when its file is channel-rust-<name>.toml with a non-empty name and nothing
// after ".toml" but a carriage return. For nightly, the path segment before the file must be ten
// characters with dashes at offsets 4 and 7. Its digits are not checked, as "abcd-ef-gh" shows,
// and the name becomes "nightly-" plus that segment.
TEST(CatalogNames, TakesOneNameFromEachManifestLine) {
    const struct {
        std::string_view line;
        Names extra;
    } cases[] = {
        {"static.rust-lang.org/dist/2024-01-01/channel-rust-nightly.toml", {"nightly-2024-01-01"}},
        {"static.rust-lang.org/dist/2024-01-01/channel-rust-beta.toml", {}},
        {"static.rust-lang.org/dist/2024-01-01/channel-rust-1.75.0.toml\r", {"1.75.0"}},
        {"static.rust-lang.org/dist/2024-1-01/channel-rust-nightly.toml", {}},
        {"static.rust-lang.org/dist/2024x01-01/channel-rust-nightly.toml", {}},
        {"static.rust-lang.org/dist/channel-rust-nightly.toml", {}},
        {"2024-02-02/channel-rust-nightly.toml", {"nightly-2024-02-02"}},
        {"dist/abcd-ef-gh/channel-rust-nightly.toml", {"nightly-abcd-ef-gh"}},
        {"static.rust-lang.org/dist/2024-01-01/channel-rust-1.75.0.toml.sha256", {}},
        {"static.rust-lang.org/dist/2024-01-01/channel-rust-.toml", {}},
        {"static.rust-lang.org/dist/2024-01-01/rust-1.75.0.toml", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(extra_names(c.line), c.extra) << c.line;
}

// Names come back in descending byte order with duplicates dropped, which puts "1.9.0" before
// "1.10.0". The three channels are always present, even for an empty list.
TEST(CatalogNames, OrdersByBytesNewestFirst) {
    EXPECT_EQ(catalog_names(""), (Names{"stable", "nightly", "beta"}));
    EXPECT_EQ(catalog_names("static.rust-lang.org/dist/2015-05-15/channel-rust-1.0.0.toml\n"
                            "static.rust-lang.org/dist/2023-08-03/channel-rust-1.10.0.toml\n"
                            "static.rust-lang.org/dist/2016-05-26/channel-rust-1.9.0.toml\n"
                            "static.rust-lang.org/dist/2024-01-01/channel-rust-nightly.toml\n"
                            "static.rust-lang.org/dist/2024-01-02/channel-rust-nightly.toml\n"
                            "static.rust-lang.org/dist/2024-01-02/channel-rust-nightly.toml\n"
                            "static.rust-lang.org/dist/2024-01-02/channel-rust-stable.toml\n"),
              (Names{"stable", "nightly-2024-01-02", "nightly-2024-01-01", "nightly", "beta", "1.9.0", "1.10.0",
                     "1.0.0"}));
}

// A release, 120 nightlies and the three channels make 124 names. After the descending sort only
// the first hundred stay: stable and the 99 newest nightlies. The older nightlies, plain nightly,
// beta and the release are dropped.
TEST(CatalogNames, KeepsTheFirstHundred) {
    const std::string manifest_list =
        "static.rust-lang.org/dist/2015-05-15/channel-rust-1.0.0.toml\n" + dated_nightlies(120);
    Names expected = {"stable"};
    for (int year = 2219; year > 2120; --year) expected.push_back("nightly-" + std::to_string(year) + "-01-01");
    EXPECT_EQ(catalog_names(manifest_list), expected);
}

// Exact lowercase channel words map to themselves, and a "nightly-" prefix maps to nightly. The
// other names here, including "nightly2024" without the dash and capitalised "Stable", read as
// release.
TEST(ChannelWord, NamesTheChannelOfEachName) {
    const struct {
        const char* name;
        const char* channel;
    } cases[] = {
        {"stable", "stable"},   {"beta", "beta"},         {"nightly", "nightly"}, {"nightly-2024-01-01", "nightly"},
        {"nightly2024", "release"}, {"1.75.0", "release"}, {"Stable", "release"},
    };
    for (const auto& c : cases) EXPECT_EQ(channel_word(c.name), c.channel) << c.name;
}

// The version is the value of the first line in the [pkg.rust] section whose key is version, with
// quotes removed and cut at the first space. A bare "version" line without a sign is skipped, and
// an empty first value wins over a later one. Lines in pkg.rust.target or pkg.cargo sections are
// never read.
TEST(RustVersion, ReadsTheFirstVersionLineOfTheRustPackage) {
    EXPECT_EQ(rust_version(kChannelManifest), "1.76.0");
    const struct {
        std::string_view manifest;
        const char* version;
    } cases[] = {
        {"[pkg.rust]\nversion=\"1.76.0 (07dca489a 2024-02-04)\"\n", "1.76.0"},
        {"[pkg.rust]\n\nversion = 1.76.0-beta.1\n", "1.76.0-beta.1"},
        {"[pkg.rust]\nversion = \"\"\nversion = \"1.76.0\"\n", ""},
        {"[pkg.rust]\nversion\nversion = \"1.77.0\"\n", "1.77.0"},
        {"[pkg.rust]\ngit_commit_hash = \"07dca48\"\n[pkg.rust.target.x86_64-unknown-linux-gnu]\nversion = \"1\"\n",
         ""},
        {"[pkg.cargo]\nversion = \"0.76.0\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rust_version(c.manifest), c.version) << c.manifest;
}
