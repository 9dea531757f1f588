#include "shell/window_scale.h"

#include <gtest/gtest.h>

using shell::PersistedState;
using shell::ScreenRect;
using shell::Size;
using shell::WindowGeometry;
using shell::WindowOptions;

namespace {

const WindowOptions kOptions{.title = "Tolvane", .inner_size = {1024, 768}, .min_inner_size = {1024, 768}};

bool same(Size a, Size b) { return a.width == b.width && a.height == b.height; }

}  // namespace

TEST(WindowScale, TheFirstWindowIsTheInitialSizeInPointsAtTheScale) {
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, {}, 1.0f), {1024, 768}));
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, {}, 1.5f), {1536, 1152}));
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, {}, 2.0f), {2048, 1536}));
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, {}, 1.25f), {1280, 960}));
}

TEST(WindowScale, ASavedSizeComesBackAsItWasAtItsOwnScaleAndInProportionAtAnother) {
    const PersistedState at_150{.window = WindowGeometry{10, 20, 1651, 1171}, .scale = 1.5f};
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, at_150, 1.5f), {1651, 1171})) << "to the pixel";
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, at_150, 3.0f), {3302, 2342}));
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, at_150, 1.0f), {1101, 781}));
    // Files written before the scale was kept hold the pixels of 100 %.
    const PersistedState old_file{.window = WindowGeometry{10, 20, 1100, 820}};
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, old_file, 1.0f), {1100, 820}));
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, old_file, 2.0f), {2200, 1640}));
}

TEST(WindowScale, TheWindowNeverOpensBelowItsMinimumInPoints) {
    const PersistedState small{.window = WindowGeometry{0, 0, 1100, 700}, .scale = 1.0f};
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, small, 1.0f), {1100, 768}));
    const PersistedState at_200{.window = WindowGeometry{0, 0, 2100, 1600}, .scale = 2.0f};
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, at_200, 1.5f), {1575, 1200}));
    const PersistedState at_100{.window = WindowGeometry{0, 0, 1030, 770}, .scale = 1.0f};
    EXPECT_TRUE(same(shell::initial_window_size(kOptions, at_100, 1.5f), {1545, 1155}));
    EXPECT_TRUE(same(shell::initial_window_size({.min_inner_size = {1024, 768}}, at_100, 1.25f), {1288, 963}));
}

TEST(WindowScale, AWindowTakenToAnotherScaleKeepsItsCentre) {
    const ScreenRect client{100, 50, 1024, 768};
    const ScreenRect larger = shell::scaled_about_centre(client, 1.5f);
    EXPECT_EQ(larger.width, 1536);
    EXPECT_EQ(larger.height, 1152);
    EXPECT_EQ(larger.x, 100 - 256);
    EXPECT_EQ(larger.y, 50 - 192);
    const ScreenRect back = shell::scaled_about_centre(larger, 1.0f / 1.5f);
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 768);
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.y, 50);
}
