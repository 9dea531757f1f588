#include "app/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

const std::vector<ComponentEntry> kComponents = {
    {"rust-src", true},
    {"clippy", false},
    {"rustfmt", true},
    {"miri", false},
    {"rust-src", false},  // a later entry of a name never counts
    {"Miri", true},
};

}  // namespace

TEST(SelectionFilters, KeepTheOrderOfTickingAndOnlyTheFirstEntryOfANameCounts) {
    const struct {
        const char* name;
        Names selected;
        Names uninstalled;
        Names installed;
    } cases[] = {
        {"nothing ticked", {}, {}, {}},
        {"order of ticking", {"miri", "rustfmt", "clippy", "rust-src"}, {"miri", "clippy"}, {"rustfmt", "rust-src"}},
        {"first entry decides", {"rust-src"}, {}, {"rust-src"}},
        {"names no entry has", {"gone", "clippy", ""}, {"clippy"}, {}},
        {"exact case", {"Miri", "RUSTFMT"}, {}, {"Miri"}},
        {"only uninstalled", {"clippy", "miri"}, {"clippy", "miri"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(select_uninstalled(c.selected, kComponents), c.uninstalled);
        EXPECT_EQ(select_installed(c.selected, kComponents), c.installed);
    }
    EXPECT_EQ(select_installed({"clippy"}, {}), Names{});
}

TEST(SelectionTicks, TickAppendsOnceAndUntickRemovesEveryEqualName) {
    Names selection;
    set_ticked(selection, "clippy", true);
    set_ticked(selection, "rust-src", true);
    set_ticked(selection, "clippy", true);
    EXPECT_EQ(selection, (Names{"clippy", "rust-src"}));

    set_ticked(selection, "clippy", false);
    set_ticked(selection, "clippy", true);
    EXPECT_EQ(selection, (Names{"rust-src", "clippy"})) << "ticked again, so at the end";

    selection = {"miri", "clippy", "miri"};
    set_ticked(selection, "miri", false);
    set_ticked(selection, "absent", false);
    EXPECT_EQ(selection, (Names{"clippy"}));
    EXPECT_TRUE(is_selected(selection, "clippy"));
    EXPECT_FALSE(is_selected(selection, "Clippy"));
}
