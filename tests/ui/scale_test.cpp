/*
 * Checks that sizes the UI takes in points come out as pixels times the display scale. The
 * parameterised tests build a UiDriver at 100, 150 and 200 percent. They compare fonts, theme
 * style, laid-out items and panel sizes with pixels(points). The ScaleChange tests move a running
 * UI to another scale with change_scale and set_display_size, and carry saved window settings
 * across scales with scale_window_geometry.
 */
#include "ui/scale.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <string>

#include "support/ui_driver.h"
#include "ui/fonts.h"
#include "ui/layout.h"
#include "ui/panels.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace {

// At 100 %, at 150 % and at 200 %.
class Scaled : public ::testing::TestWithParam<float> {
protected:
    float scale = GetParam();
    // Converts a size in points to the expected pixels at this test's scale.
    float pixels(float points) const { return points * scale; }
};

INSTANTIATE_TEST_SUITE_P(Scales, Scaled, ::testing::Values(1.0f, 1.5f, 2.0f));

const ui::DrawnItem& item(const UiDriver& driver, std::string_view label) {
    const ui::DrawnItem* found = driver.find(label);
    if (!found) ADD_FAILURE() << "no item labelled \"" << label << "\"";
    // A blank item returned when the label is missing lets the test carry on to its other checks
    // after the failure is recorded.
    static const ui::DrawnItem missing{};
    return found ? *found : missing;
}

}  // namespace

TEST_P(Scaled, TheFontsAreBuiltAtTheirSizeInPointsTimesTheScaleInWholePixels) {
    UiDriver driver([] { ui::central_panel([] { ui::label("text"); }); }, scale);
    driver.frame();
    // Sizes are rounded to whole pixels: at 1.5, body text's 15 points become round(22.5) = 23 and
    // the heading's 21 become 32.
    EXPECT_EQ(ui::font(ui::FontStyle::Body)->FontSize, std::round(pixels(15)));
    EXPECT_EQ(ui::font(ui::FontStyle::Strong)->FontSize, std::round(pixels(15)));
    EXPECT_EQ(ui::font(ui::FontStyle::Heading)->FontSize, std::round(pixels(21)));
    EXPECT_EQ(ui::font(ui::FontStyle::Monospace)->FontSize, std::round(pixels(14)));
    EXPECT_EQ(item(driver, "text").rect.height(), std::round(pixels(15))) << "a line of body text";
}

TEST_P(Scaled, TheThemesPaddingsAndSpacingsAreScaled) {
    UiDriver driver([] { ui::apply_dark_theme(); }, scale);
    driver.frame();
    const ImGuiStyle& style = ImGui::GetStyle();
    // A default-constructed style holds the toolkit's unscaled values; the theme's scaled values
    // are floored to whole pixels.
    const ImGuiStyle unscaled;
    EXPECT_EQ(style.FramePadding.x, std::floor(unscaled.FramePadding.x * scale));
    EXPECT_EQ(style.FramePadding.y, std::floor(unscaled.FramePadding.y * scale));
    EXPECT_EQ(style.ItemSpacing.x, std::floor(unscaled.ItemSpacing.x * scale));
    EXPECT_EQ(style.ItemSpacing.y, std::floor(unscaled.ItemSpacing.y * scale));
    EXPECT_EQ(style.WindowPadding.x, std::floor(unscaled.WindowPadding.x * scale));
    EXPECT_EQ(style.ScrollbarSize, std::floor(unscaled.ScrollbarSize * scale));
    EXPECT_EQ(style.FrameRounding, std::floor(2.0f * scale));
    EXPECT_EQ(style.WindowBorderSize, 1.0f) << "lines stay one pixel wide";
}

TEST_P(Scaled, SpacesWidthsAndMarginsInPointsArePixelsTimesTheScale) {
    std::string text;
    UiDriver driver(
        [&] {
            ui::apply_dark_theme();
            ui::central_panel([&] {
                ui::label("above");
                ui::vertical_space(8);
                ui::label("below");
                ui::text_field("field", text, {.width = 400});
                ui::horizontal("row", [] {
                    ui::button("left");
                    ui::horizontal_space(5);
                    ui::button("right");
                });
                ui::label("outside");
                ui::framed_area({.margin = 6}, [] { ui::label("inside"); });
                ui::progress_bar(0.5f, "bar", 300);
            });
        },
        scale);
    driver.frames(3);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The vertical space adds its 8 points to the usual item spacing.
    EXPECT_EQ(item(driver, "below").rect.min_y - item(driver, "above").rect.max_y, style.ItemSpacing.y + pixels(8));
    EXPECT_EQ(item(driver, "field").rect.width(), pixels(400));
    // The horizontal space sits between the buttons alongside one item spacing.
    EXPECT_EQ(item(driver, "right").rect.min_x - item(driver, "left").rect.max_x, pixels(5) + style.ItemSpacing.x);
    EXPECT_EQ(item(driver, "inside").rect.min_x - item(driver, "outside").rect.min_x, pixels(6));
    // The progress bar is found as the last drawn item.
    ASSERT_EQ(driver.items().back().kind, ui::ItemKind::ProgressBar);
    EXPECT_EQ(driver.items().back().rect.width(), pixels(300));
}

TEST_P(Scaled, GridSpacingsAndScrollAreaHeightsArePixelsTimesTheScale) {
    UiDriver driver(
        [] {
            ui::apply_dark_theme();
            ui::central_panel([] {
                ui::grid("grid", {.columns = 2, .column_spacing = 20, .row_spacing = 10, .min_column_width = 100},
                         [] {
                             ui::label("a1");
                             ui::label("b1");
                             ui::end_row();
                             ui::label("a2");
                             ui::end_row();
                         });
                ui::scroll_area("area", {.max_height = 50}, [] {
                    for (int i = 0; i < 20; ++i) ui::label("line " + std::to_string(i));
                });
                ui::label("after");
            });
        },
        scale);
    driver.frames(3);
    // The second column starts after the first column's minimum width plus the spacing: at 1.5,
    // 150 + 30 = 180 pixels.
    EXPECT_EQ(item(driver, "b1").rect.min_x - item(driver, "a1").rect.min_x, pixels(100) + pixels(20));
    // Half of it above a row's text and half below, each on whole pixels.
    EXPECT_NEAR(item(driver, "a2").rect.min_y - item(driver, "a1").rect.max_y, pixels(10), 1.0f);
    // The area caps its twenty lines at 50 points of height, so the next item starts that far
    // below the area's first line, plus one spacing.
    EXPECT_EQ(item(driver, "after").rect.min_y - item(driver, "line 0").rect.min_y,
              pixels(50) + ImGui::GetStyle().ItemSpacing.y);
}

TEST_P(Scaled, ThePanelsTakeTheirWidthsAndHeightsInPoints) {
    UiDriver driver(
        [] {
            ui::apply_dark_theme();
            ui::top_panel("top", [] {});
            ui::left_panel("left", 180, 96, [] {});
            ui::central_panel([] { ui::label("centre"); });
        },
        scale);
    driver.frames(3);
    const ImVec2 padding = ImGui::GetStyle().WindowPadding;
    EXPECT_EQ(item(driver, "centre").rect.min_x, pixels(180) + padding.x);
    EXPECT_EQ(item(driver, "centre").rect.min_y, pixels(20) + padding.y) << "an empty top panel's 20 points";

    // A height in the middle of the left panel's edge at every scale.
    const float edge_y = pixels(400);
    // Dragging the edge from one pixel inside it to 20 pixels goes below the 96-point minimum, so
    // the width clamps there.
    driver.drag(pixels(180) - 1, edge_y, pixels(20), edge_y);
    driver.frames(2);
    EXPECT_EQ(item(driver, "centre").rect.min_x, pixels(96) + padding.x) << "dragged to its minimum";
}

TEST_P(Scaled, MeasurementsHandedToTheViewsAreInPoints) {
    float width = 0;
    float height = 0;
    float row_height = 0;
    UiDriver driver(
        [&] {
            ui::apply_dark_theme();
            ui::central_panel([&] {
                width = ui::available_width();
                height = ui::available_height();
                row_height = ui::control_row_height();
            });
        },
        scale);
    driver.frames(2);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Sizes returned to the views are in points, so the pixel padding on both sides is divided by
    // the scale.
    EXPECT_FLOAT_EQ(width, 1024 - 2 * style.WindowPadding.x / scale);
    EXPECT_FLOAT_EQ(height, 768 - 2 * style.WindowPadding.y / scale);
    EXPECT_FLOAT_EQ(row_height, (ImGui::GetFrameHeight() + style.ItemSpacing.y) / scale);
}

// As when the window moves to a monitor of another scale.
TEST(ScaleChange, TheFontsStyleAndThePanelWidthTheUserChoseFollowANewScale) {
    UiDriver driver([] {
        ui::apply_dark_theme();
        ui::left_panel("left", 180, 96, [] {});
        ui::central_panel([] { ui::label("centre"); });
    });
    driver.frames(2);
    // The user drags the panel's edge from 180 to 250 pixels at scale 1.
    driver.drag(179, 400, 250, 400);
    driver.frames(2);
    const float padding = ImGui::GetStyle().WindowPadding.x;
    // The drag may land a pixel or two off; the width reached is kept as the user's choice.
    ASSERT_NEAR(item(driver, "centre").rect.min_x, 250 + padding, 2.0f);
    const float chosen = item(driver, "centre").rect.min_x - padding;

    // At double scale with a doubled display, the body font becomes 30 pixels, padding doubles and
    // the chosen panel width is kept in points, so it doubles in pixels.
    ui::change_scale(2.0f);
    driver.set_display_size(2048, 1536);
    driver.frames(2);
    EXPECT_EQ(ui::font(ui::FontStyle::Body)->FontSize, 30.0f);
    EXPECT_EQ(ImGui::GetStyle().WindowPadding.x, 2 * padding);
    EXPECT_EQ(item(driver, "centre").rect.min_x, 2 * chosen + 2 * padding);
    EXPECT_EQ(item(driver, "centre").rect.height(), 30.0f);

    // Back at scale 1 the panel returns to the chosen width.
    ui::change_scale(1.0f);
    driver.set_display_size(1024, 768);
    driver.frames(2);
    EXPECT_EQ(ui::font(ui::FontStyle::Body)->FontSize, 15.0f);
    EXPECT_EQ(item(driver, "centre").rect.min_x, chosen + padding) << "and back";
}

// The toolkit's settings were saved at one scale and are read at another.
TEST(ScaleChange, WindowSettingsWrittenAtAnotherScaleAreBroughtToTheCurrentOne) {
    const auto draw = [] {
        ui::apply_dark_theme();
        ui::left_panel("left", 180, 96, [] {});
        ui::central_panel([] { ui::label("centre"); });
    };
    std::string settings;
    {
        UiDriver driver(draw);
        driver.frames(2);
        driver.drag(179, 400, 250, 400);
        driver.frames(2);
        // Settings saved at scale 1 hold the 250-pixel panel width.
        settings = ImGui::SaveIniSettingsToMemory();
    }
    UiDriver driver(draw, 1.5f);
    ImGui::LoadIniSettingsFromMemory(settings.c_str(), settings.size());
    // Loaded at 1.5, the saved geometry is scaled to the current scale, so the panel comes out
    // near 375 pixels.
    ui::scale_window_geometry(1.5f);
    driver.frames(2);
    const float padding = ImGui::GetStyle().WindowPadding.x;
    EXPECT_NEAR(item(driver, "centre").rect.min_x - padding, 250 * 1.5f, 3.0f);
}
