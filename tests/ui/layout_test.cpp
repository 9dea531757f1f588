/*
 * Tests the toolkit's widgets and its layouts (rows, grids, scroll areas and edge panels) by
 * drawing through UiDriver and reading back each item's label, rectangle and enabled and visible
 * state. For frame-to-frame stability, Shown records the items and ImGui's draw data right after a
 * frame, so a frame can be compared with the next. Several tests change content between frames and
 * then check the very next frame. Others count how often the UI closure runs, to see how many
 * layout passes a frame took.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <imgui.h>

#include "support/ui_driver.h"
#include "ui/layout.h"
#include "ui/panels.h"
#include "ui/widgets.h"

using ui::ItemKind;

namespace {

// Midpoint of an item's rectangle; min_y 10 and max_y 30 give 20.
float centre_y(const ui::DrawnItem& item) { return (item.rect.min_y + item.rect.max_y) * 0.5f; }

// What a frame shows, to compare with the next: each item's place, and every vertex drawn with its clip.
struct Shown {
    // Each item's label and corners.
    std::vector<std::tuple<std::string, float, float, float, float>> items;
    // Each vertex's position, UV and colour, compared exactly.
    std::vector<std::tuple<float, float, float, float, ImU32>> vertices;
    // One clip rectangle per draw command.
    std::vector<std::tuple<float, float, float, float>> clips;
};

// Reads the current draw data, so it must be called right after the frame it describes.
Shown shown(const UiDriver& driver) {
    Shown frame;
    for (const ui::DrawnItem& item : driver.items()) {
        frame.items.emplace_back(item.label, item.rect.min_x, item.rect.min_y, item.rect.max_x, item.rect.max_y);
    }
    const ImDrawData* data = ImGui::GetDrawData();
    for (int list = 0; list < data->CmdListsCount; ++list) {
        for (const ImDrawVert& v : data->CmdLists[list]->VtxBuffer) {
            frame.vertices.emplace_back(v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.col);
        }
        for (const ImDrawCmd& cmd : data->CmdLists[list]->CmdBuffer) {
            frame.clips.emplace_back(cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w);
        }
    }
    return frame;
}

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
    // The first frame lays out the button so the click has a place to land.
    driver.frame();
    driver.click("Press");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(driver.find("Press")->enabled);

    // The flag is read when the UI runs, so a frame must be drawn before the button shows as
    // disabled.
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
    // The check mark is a multi-byte UTF-8 character; the bound string and the field's reported
    // value must both hold it.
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
    // Three frames let the row settle before its positions are checked.
    driver.frames(3);
    const auto* big = driver.find("Big");
    const auto* small = driver.find("small");
    const auto* go = driver.find("Go");
    ASSERT_TRUE(big && small && go);
    EXPECT_LT(big->rect.max_x, small->rect.min_x);
    EXPECT_LT(small->rect.max_x, go->rect.min_x);
    // The heading is taller than the label and the button, yet all three centres must lie within a
    // pixel.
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
                // The row with only a2 leaves b2 empty, yet a3 must still start on a new row below
                // it.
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
    // Column a is at least the minimum 100 wide plus 20 spacing, less half a pixel: 119.5.
    EXPECT_GE(b1->rect.min_x - a1->rect.min_x, 100.0f + 20.0f - 0.5f);
    EXPECT_NEAR(a1->rect.min_x, a2->rect.min_x, 0.5f);
    EXPECT_GT(a2->rect.min_y, a1->rect.max_y);
    EXPECT_GT(a3->rect.min_y, a2->rect.max_y) << "a short row still ends where end_row says";
    EXPECT_NEAR(b3->rect.min_x, b1->rect.min_x, 0.5f);
}

// A grid takes its columns' widths from what it measured before; the frame that shows a new or changed
// grid is laid out again with its own widths, so the next frame, with nothing changed, shows the same.
TEST(Layout, TheFrameThatShowsAChangedGridShowsItAsTheNextFrameDoes) {
    using Cells = std::optional<std::vector<std::string>>;
    // before is the content for the first three frames and after the content for the frames
    // checked; nullopt means no grid is drawn.
    struct Case {
        const char* change;
        Cells before, after;
        bool in_scroll_area;
    };
    const std::vector<std::string> narrow = {"rustup:", "Installed", "cargo:", "Installed"};
    const std::vector<std::string> wider = {"rustup (the installer):", "Installed", "cargo:",
                                            "Installed ✓ and ready"};
    const Case cases[] = {
        {"a new grid", std::nullopt, narrow, false},
        {"a new grid in a scroll area", std::nullopt, narrow, true},
        {"wider content", narrow, wider, false},
        {"wider content in a scroll area", narrow, wider, true},
        {"narrower content", wider, narrow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Cells cells = c.before;
        // Lays out cells in pairs, ending a row after every odd index; four cells give rows ending
        // at indexes 1 and 3.
        const auto rows = [&] {
            for (std::size_t i = 0; i < cells->size(); ++i) {
                ui::label((*cells)[i]);
                if (i % 2 == 1) ui::end_row();
            }
        };
        const auto grid = [&] {
            if (cells) ui::grid("status", {.columns = 2, .column_spacing = 30, .row_spacing = 8}, rows);
        };
        UiDriver driver([&] {
            ui::central_panel([&] {
                ui::label("above");
                if (c.in_scroll_area) {
                    ui::scroll_area("area", {.max_height = 300}, grid);
                } else {
                    grid();
                }
                ui::button("Check Rust");
            });
        });
        // Settles on the old content, then changes it. The first frame after the change must match
        // the following one in items, vertices and clips.
        driver.frames(3);
        cells = c.after;
        driver.frame();
        const Shown first = shown(driver);
        driver.frame();
        const Shown second = shown(driver);
        EXPECT_EQ(first.items, second.items);
        EXPECT_TRUE(first.vertices == second.vertices && first.clips == second.clips) << "drawn elsewhere";
        const auto* caption = driver.find((*cells)[0]);
        const auto* value = driver.find((*cells)[1]);
        ASSERT_TRUE(caption && value);
        // The value starts at least the 30-pixel spacing, less half a pixel, right of its caption,
        // and less than 20 pixels beyond that.
        EXPECT_GE(value->rect.min_x, caption->rect.max_x + 30.0f - 0.5f) << "the value stands right of its caption";
        EXPECT_LT(value->rect.min_x, caption->rect.max_x + 30.0f + 20.0f) << "and not beyond the widest caption";
    }
}

TEST(Layout, ScrollAreaShrinksToContentUpToItsMaximumHeight) {
    // Two lines, then 100, each given three frames to settle.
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
    // A two-line area keeps "after" near the top; a hundred lines push it down by at most the
    // 200-pixel maximum plus 20 of slack.
    EXPECT_LT(short_top, 120.0f);
    EXPECT_GT(area_bottom, short_top);
    EXPECT_LT(area_bottom, short_top + 200.0f + 20.0f);
}

TEST(Layout, AScrollAreaThatShrankToAShortTextGrowsBackForALongerOne) {
    std::string text = "No Cargo tools selected.";
    float panel_width = 0;
    UiDriver driver([&] {
        ui::central_panel([&] {
            // Recorded every frame, so the wrap check uses this frame's width.
            panel_width = ui::available_width();
            ui::scroll_area("result", {.max_height = 200}, [&] { ui::label(text); });
        });
    });
    driver.frame();
    const float short_width = driver.find(text)->rect.width();

    // Each step draws only one frame, so growth, wrapping and shrinking must all happen in the
    // frame that makes the change.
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

// An area of fixed height needs no second pass for content that grows, unless the view moves to its end.
TEST(Layout, AScrollAreaOfFixedHeightIsLaidOutAgainOnlyToFollowItsEnd) {
    // Runs once without and once with sticking to the bottom. passes counts runs of the UI closure
    // in one frame.
    for (const bool sticks : {false, true}) {
        SCOPED_TRACE(sticks ? "sticking to the bottom" : "not sticking");
        int lines = 10;
        int passes = 0;
        UiDriver driver([&] {
            ++passes;
            ui::central_panel([&] {
                ui::scroll_area("log", {.max_height = 200, .stick_to_bottom = sticks, .shrink_to_content = false}, [&] {
                    for (int i = 0; i < lines; ++i) ui::label("line " + std::to_string(i));
                });
            });
        });
        driver.frames(3);
        for (int frame = 0; frame < 3; ++frame) {
            // Adds five lines a frame, from 10 to 15, 20 and 25. Sticking must cost exactly one
            // extra pass, and the newest line is visible only when sticking.
            lines += 5;
            passes = 0;
            driver.frame();
            const std::string last = "line " + std::to_string(lines - 1);
            EXPECT_EQ(passes, sticks ? 2 : 1) << "after " << lines << " lines";
            EXPECT_EQ(driver.find(last)->visible, sticks) << "the newest line shows in the frame that adds it";
        }
    }
}

// The menu starts 180 wide and the centre starts about 8 pixels right of it. Dragging the edge
// right to 300 moves the centre to about 308; dragging it far left stops the menu at its 96
// minimum.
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
    // Grabs the edge just inside x 180 and drags it to 300.
    driver.drag(179.0f, edge_y, 300.0f, edge_y);
    driver.frames(2);
    EXPECT_NEAR(driver.find("centre")->rect.min_x, 300.0f + 8.0f, 3.0f);

    // Drags well past the minimum, so the width is clamped to 96.
    driver.drag(299.0f, edge_y, 20.0f, edge_y);
    driver.frames(2);
    EXPECT_NEAR(driver.find("centre")->rect.min_x, 96.0f + 8.0f, 1.0f);
    EXPECT_GT(menu_width, 0.0f);
}

// Header and footer line counts change just before a single frame, and that same frame must size
// both panels to fit.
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
    // Grows the header, then the footer, then shrinks both back to one line.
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
        // The last footer line ends inside the display and within 20 pixels of its bottom.
        EXPECT_LE(last_footer.rect.max_y, display_height) << "the footer's lines are all in the window";
        EXPECT_GT(last_footer.rect.max_y, display_height - 20.0f) << "and the footer is not taller than them";
    }
}
