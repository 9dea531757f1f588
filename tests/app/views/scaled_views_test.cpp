// Every view with realistic data on a display of 150 % and of 200 %: the same items as at 100 %, each
// where the 100 % one is and as large, times the scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/frame.h"
#include "app/view.h"
#include "support/fake_tools.h"
#include "support/realistic_installation.h"
#include "support/ui_driver.h"

namespace {

// What each view drew, in menu order.
std::vector<std::vector<ui::DrawnItem>> views_drawn(AppState& state, float scale) {
    UiDriver driver([&] { update(state); }, scale);
    std::vector<std::vector<ui::DrawnItem>> drawn;
    for (const ViewInfo& info : kViews) {
        state.view = info.view;
        driver.frames(3);
        drawn.push_back(driver.items());
    }
    return drawn;
}

class ScaledViews : public ::testing::TestWithParam<float> {};

INSTANTIATE_TEST_SUITE_P(Scales, ScaledViews, ::testing::Values(1.5f, 2.0f));

}  // namespace

TEST_P(ScaledViews, ShowTheItemsOfOneHundredPercentMagnified) {
    const float scale = GetParam();
    FakeTools tools;
    script_realistic_installation(tools);
    AppState state = AppState::create();
    state.console_dir = tools.folder().string();
    const auto unscaled = views_drawn(state, 1.0f);
    const auto scaled = views_drawn(state, scale);
    for (std::size_t view = 0; view < kViews.size(); ++view) {
        SCOPED_TRACE(kViews[view].menu_label);
        const auto& expected = unscaled[view];
        const auto& shown = scaled[view];
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(expected[i].id);
            ASSERT_EQ(shown[i].kind, expected[i].kind);
            ASSERT_EQ(shown[i].id, expected[i].id);
            const ui::Rect& one = expected[i].rect;
            const ui::Rect& other = shown[i].rect;
            // Fonts and the style's spacings come in whole pixels: at 150 % text is 23 pixels high, not
            // 22.5, and so 2 % wider too.
            const auto near = [&](float at_one, float at_scale) {
                return std::abs(at_scale - at_one * scale) <= 2.0f + 0.02f * at_one * scale;
            };
            EXPECT_TRUE(near(one.min_x, other.min_x) && near(one.min_y, other.min_y) && near(one.max_x, other.max_x) &&
                        near(one.max_y, other.max_y))
                << "(" << one.min_x << ", " << one.min_y << ")-(" << one.max_x << ", " << one.max_y << ") at 100 % is ("
                << other.min_x << ", " << other.min_y << ")-(" << other.max_x << ", " << other.max_y << ")";
        }
    }
}
