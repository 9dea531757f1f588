#include "shell/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using shell::ScreenPoint;
using shell::ScreenRect;
using shell::WindowFrame;

namespace {

// A 1920 x 1080 primary monitor with a 40-pixel task bar at the bottom, and a second one to its right.
const std::vector<ScreenRect> kTwoMonitors = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
constexpr WindowFrame kWindow{.width = 1024, .height = 768, .title_bar_height = 30};
// Centred on the primary work area, title bar included.
constexpr ScreenPoint kCentred{(1920 - 1024) / 2, 30 + (1040 - 768 - 30) / 2};

struct Case {
    const char* what;
    ScreenPoint saved;
    std::optional<ScreenPoint> expected;
};

}  // namespace

TEST(WindowPlacement, ASavedPositionStandsOnlyWhileItsTitleBarCanBeGrabbed) {
    const Case cases[] = {
        {"on the primary monitor", {100, 80}, ScreenPoint{100, 80}},
        {"on the second monitor", {2000, 100}, ScreenPoint{2000, 100}},
        {"across both monitors", {1500, 50}, ScreenPoint{1500, 50}},
        {"mostly off the left edge, 100 pixels of title bar left", {-924, 80}, ScreenPoint{-924, 80}},
        {"off the left edge but for 99 pixels", {-925, 80}, kCentred},
        {"title bar just under the top edge", {100, 30}, ScreenPoint{100, 30}},
        {"title bar above the top edge", {100, 10}, kCentred},
        {"title bar half above the top edge", {100, 15}, ScreenPoint{100, 15}},
        {"on a monitor that was unplugged", {3500, 200}, kCentred},
        {"below every monitor", {100, 1100}, kCentred},
        {"title bar under the task bar", {100, 1060}, kCentred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = shell::window_position(c.saved, kWindow, kTwoMonitors);
        ASSERT_TRUE(placed.has_value());
        EXPECT_EQ(placed->x, c.expected->x);
        EXPECT_EQ(placed->y, c.expected->y);
    }
}

TEST(WindowPlacement, WithoutASavedPositionOrAMonitorTheSystemPlacesTheWindow) {
    EXPECT_FALSE(shell::window_position(std::nullopt, kWindow, kTwoMonitors));
    EXPECT_FALSE(shell::window_position(ScreenPoint{100, 80}, kWindow, {}));
}

TEST(WindowPlacement, AWindowLargerThanThePrimaryAreaKeepsItsTitleBarOnIt) {
    const std::vector<ScreenRect> small = {{0, 0, 800, 600}};
    const auto placed = shell::window_position(ScreenPoint{5000, 5000}, kWindow, small);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->x, 0);
    EXPECT_EQ(placed->y, 30);
}

TEST(WindowPlacement, AWindowWithoutFrameIsGrabbedByItsTopRow) {
    const WindowFrame frameless{.width = 1024, .height = 768, .title_bar_height = 0};
    EXPECT_EQ(shell::window_position(ScreenPoint{100, 0}, frameless, kTwoMonitors)->y, 0);
    EXPECT_EQ(shell::window_position(ScreenPoint{100, -1}, frameless, kTwoMonitors)->y, (1040 - 768) / 2);
}
