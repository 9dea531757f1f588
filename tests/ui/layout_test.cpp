#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include <imgui.h>

#include "support/ui_driver.h"
#include "ui/layout.h"
#include "ui/panels.h"
#include "ui/widgets.h"

using ui::ItemKind;

namespace {

float centre_y(const ui::DrawnItem& item) { return (item.rect.min_y + item.rect.max_y) * 0.5f; }

}  // namespace

TEST(Widgets, ButtonReportsOneClickAndDisabledScopeBlocksIt) {
    int clicks = 0;
    bool disabled = false;
    UiDriver driver([&] {
        ui::central_panel([&] {
            ui::disabled_if(disabled, [&] {
                if (ui::button("Press")) ++clicks;
            });
        });
    });
    driver.frame();
    driver.click("Press");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(driver.find("Press")->enabled);

    disabled = true;
    driver.frame();
    EXPECT_FALSE(driver.find("Press")->enabled);
    driver.click("Press");
    EXPECT_EQ(clicks, 1);
}

TEST(Widgets, TypingFillsTheFocusedTextField) {
    std::string text;
    UiDriver driver([&] { ui::central_panel([&] { ui::text_field("name", text); }); });
    driver.frame();
    driver.click("name");
    driver.type("stable ✓");
    EXPECT_EQ(text, "stable ✓");
    EXPECT_EQ(driver.find("name")->value, "stable ✓");
}

TEST(Layout, RowPlacesItemsLeftToRightCentredVertically) {
    UiDriver driver([] {
        ui::central_panel([] {
            ui::horizontal("row", [] {
                ui::heading("Big");
                ui::label("small");
                ui::button("Go");
            });
        });
    });
    driver.frames(3);
    const auto* big = driver.find("Big");
    const auto* small = driver.find("small");
    const auto* go = driver.find("Go");
    ASSERT_TRUE(big && small && go);
    EXPECT_LT(big->rect.max_x, small->rect.min_x);
    EXPECT_LT(small->rect.max_x, go->rect.min_x);
    EXPECT_NEAR(centre_y(*big), centre_y(*small), 1.0f);
    EXPECT_NEAR(centre_y(*big), centre_y(*go), 1.0f);
    EXPECT_FALSE(driver.repaint_request().has_value()) << "a settled row asks for no more frames";
}

TEST(Layout, GridFillsColumnsThenRowsWithMinimumWidth) {
    UiDriver driver([] {
        ui::central_panel([] {
            ui::grid("grid", {.columns = 2, .column_spacing = 20, .min_column_width = 100}, [] {
                ui::label("a1");
                ui::label("b1");
                ui::end_row();
                ui::label("a2");
                ui::end_row();
                ui::label("a3");
                ui::label("b3");
                ui::end_row();
            });
        });
    });
    driver.frames(2);
    const auto* a1 = driver.find("a1");
    const auto* b1 = driver.find("b1");
    const auto* a2 = driver.find("a2");
    const auto* a3 = driver.find("a3");
    const auto* b3 = driver.find("b3");
    ASSERT_TRUE(a1 && b1 && a2 && a3 && b3);
    EXPECT_NEAR(a1->rect.min_y, b1->rect.min_y, 0.5f);
    EXPECT_GE(b1->rect.min_x - a1->rect.min_x, 100.0f + 20.0f - 0.5f);
    EXPECT_NEAR(a1->rect.min_x, a2->rect.min_x, 0.5f);
    EXPECT_GT(a2->rect.min_y, a1->rect.max_y);
    EXPECT_GT(a3->rect.min_y, a2->rect.max_y) << "a short row still ends where end_row says";
    EXPECT_NEAR(b3->rect.min_x, b1->rect.min_x, 0.5f);
}

TEST(Layout, ScrollAreaShrinksToContentUpToItsMaximumHeight) {
    int lines = 2;
    float area_bottom = 0;
    UiDriver driver([&] {
        ui::central_panel([&] {
            ui::scroll_area("list", {.max_height = 200}, [&] {
                for (int i = 0; i < lines; ++i) ui::label("line " + std::to_string(i));
            });
            ui::label("after");
        });
    });
    driver.frames(3);
    const float short_top = driver.find("after")->rect.min_y;
    lines = 100;
    driver.frames(3);
    area_bottom = driver.find("after")->rect.min_y;
    EXPECT_LT(short_top, 120.0f);
    EXPECT_GT(area_bottom, short_top);
    EXPECT_LT(area_bottom, short_top + 200.0f + 20.0f);
}

TEST(Layout, AScrollAreaThatShrankToAShortTextGrowsBackForALongerOne) {
    std::string text = "No Cargo tools selected.";
    float panel_width = 0;
    UiDriver driver([&] {
        ui::central_panel([&] {
            panel_width = ui::available_width();
            ui::scroll_area("result", {.max_height = 200}, [&] { ui::label(text); });
        });
    });
    driver.frame();
    const float short_width = driver.find(text)->rect.width();

    const std::string medium = "cargo install ripgrep completed successfully, and so did the rest.";
    // Each change is measured and laid out within the frame that shows it.
    text = medium;
    driver.frame();
    const float medium_width = driver.find(text)->rect.width();
    EXPECT_GT(medium_width, short_width * 2) << "one line as wide as the text itself";
    EXPECT_LT(driver.find(text)->rect.height(), 2 * ImGui::GetTextLineHeight()) << "not wrapped";

    std::string long_text;
    while (long_text.size() < 400) long_text += "a long result that wraps at the panel's width ";
    text = long_text;
    driver.frame();
    EXPECT_GT(driver.find(text)->rect.width(), panel_width * 0.9f) << "wrapped at the panel, not at an old width";

    text = "short again";
    driver.frame();
    EXPECT_LT(driver.find(text)->rect.width(), medium_width) << "and shrinks again";
}

TEST(Panels, MenuPanelStartsAt180AndCannotBeDraggedBelow96) {
    float menu_width = 0;
    UiDriver driver([&] {
        ui::top_panel("top", [] { ui::label("header"); });
        ui::left_panel("left", 180, 96, [&] {
            ui::label("menu");
            menu_width = ui::available_width();
        });
        ui::bottom_panel("bottom", [] { ui::label("footer"); });
        ui::central_panel([] { ui::label("centre"); });
    });
    driver.frames(3);
    const float centre_x = driver.find("centre")->rect.min_x;
    EXPECT_NEAR(centre_x, 180.0f + 8.0f, 1.0f);
    const float header_bottom = driver.find("header")->rect.max_y;
    EXPECT_GT(driver.find("menu")->rect.min_y, header_bottom);
    EXPECT_GT(driver.find("footer")->rect.min_x, 180.0f) << "the footer lies right of the menu";
    EXPECT_GT(driver.find("footer")->rect.min_y, 700.0f);

    const float edge_y = 400.0f;
    driver.drag(179.0f, edge_y, 300.0f, edge_y);
    driver.frames(2);
    EXPECT_NEAR(driver.find("centre")->rect.min_x, 300.0f + 8.0f, 3.0f);

    driver.drag(299.0f, edge_y, 20.0f, edge_y);
    driver.frames(2);
    EXPECT_NEAR(driver.find("centre")->rect.min_x, 96.0f + 8.0f, 1.0f);
    EXPECT_GT(menu_width, 0.0f);
}

TEST(Panels, EdgePanelsTakeTheirContentsHeightInTheFrameThatChangesIt) {
    int header_lines = 1;
    int footer_lines = 1;
    UiDriver driver([&] {
        ui::top_panel("top", [&] {
            for (int i = 0; i < header_lines; ++i) ui::label("header " + std::to_string(i));
        });
        ui::bottom_panel("bottom", [&] {
            for (int i = 0; i < footer_lines; ++i) ui::label("footer " + std::to_string(i));
        });
        ui::central_panel([] { ui::label("centre"); });
    });
    driver.frame();
    const float display_height = ImGui::GetIO().DisplaySize.y;
    for (const auto& [header, footer] : {std::pair{3, 1}, std::pair{1, 4}, std::pair{1, 1}}) {
        SCOPED_TRACE(testing::Message() << header << " header lines, " << footer << " footer lines");
        header_lines = header;
        footer_lines = footer;
        driver.frame();
        const auto& last_header = *driver.find("header " + std::to_string(header - 1));
        const auto& first_footer = *driver.find("footer 0");
        const auto& last_footer = *driver.find("footer " + std::to_string(footer - 1));
        const auto& centre = *driver.find("centre");
        EXPECT_GT(centre.rect.min_y, last_header.rect.max_y) << "the header ends above the centre";
        EXPECT_LT(centre.rect.min_y, last_header.rect.max_y + 20.0f) << "and is not taller than its content";
        EXPECT_GT(first_footer.rect.min_y, centre.rect.max_y);
        EXPECT_LE(last_footer.rect.max_y, display_height) << "the footer's lines are all in the window";
        EXPECT_GT(last_footer.rect.max_y, display_height - 20.0f) << "and the footer is not taller than them";
    }
}
