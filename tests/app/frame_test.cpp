#include "app/frame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "app/app_state.h"
#include "support/fake_tools.h"
#include "support/ui_driver.h"

using ui::ItemKind;

namespace {

class FrameTest : public ::testing::Test {
protected:
    FakeTools tools;
    AppState state;
    UiDriver driver{[this] { update(state); }};

    void SetUp() override { driver.frames(2); }

    const ui::DrawnItem* progress_bar() const {
        for (const auto& item : driver.items()) {
            if (item.kind == ItemKind::ProgressBar) return &item;
        }
        return nullptr;
    }

    std::vector<std::string> headings() const { return driver.labels(ItemKind::Heading); }
};

}  // namespace

TEST_F(FrameTest, HeaderShowsTheBarWithTheDescriptionOnlyWhileBusy) {
    EXPECT_EQ(progress_bar(), nullptr);
    state.busy = true;
    state.status = "rustup toolchain install stable";
    driver.frame();
    ASSERT_NE(progress_bar(), nullptr);
    EXPECT_EQ(progress_bar()->value, "rustup toolchain install stable");
    EXPECT_TRUE(driver.repaint_request().has_value()) << "frames follow each other while busy";

    state.busy = false;
    state.status.clear();
    driver.frame();
    EXPECT_EQ(progress_bar(), nullptr);
}

TEST_F(FrameTest, TheFrameThatTakesInTheEndAlreadyShowsTheHeaderWithoutTheBar) {
    auto [sender, receiver] = make_channel<OperationMessage>();
    state.operation_rx = std::move(receiver);
    state.busy = true;
    state.status = "rustup default stable";
    driver.frame();
    ASSERT_NE(progress_bar(), nullptr);
    sender.send(Finished{{std::nullopt, 0, true}});
    driver.frame();
    EXPECT_EQ(progress_bar(), nullptr);
    EXPECT_EQ(state.command_result, "rustup default stable completed successfully.");
}

TEST_F(FrameTest, TheBarSweepsOnceEveryFourSeconds) {
    state.busy = true;
    state.status = "Installing Rust";
    driver.set_frame_time(1.0);
    driver.frame();
    const float first = state.progress;
    driver.frame();
    EXPECT_NEAR(std::fmod(state.progress - first + 1.0f, 1.0f), 0.25f, 1e-4f);
    driver.frames(4);
    EXPECT_NEAR(std::fmod(state.progress - first + 1.0f, 1.0f), 0.25f, 1e-4f);
    EXPECT_GE(state.progress, 0.0f);
    EXPECT_LT(state.progress, 1.0f);
}

TEST_F(FrameTest, EveryMenuEntryShowsItsHeadingInTheSameFrame) {
    const struct {
        const char* entry;
        View view;
        const char* heading;
    } cases[] = {
        {"Toolchains", View::Toolchains, "Toolchains"},
        {"Targets", View::Targets, "Targets"},
        {"Components", View::Components, "Components"},
        {"Cargo Tools", View::CargoTools, "Cargo Tools"},
        {"Online Catalog", View::OnlineCatalog, "Online Catalog"},
        {"Console", View::Console, "Rust Development Console"},
        {"Dependencies", View::Dependencies, "Dependency Manager"},
        {"Dashboard", View::Dashboard, "Dashboard"},
    };
    for (const auto& c : cases) {
        driver.click(c.entry);
        EXPECT_EQ(state.view, c.view);
        // The view's own section headings follow its title.
        const auto shown = headings();
        ASSERT_GE(shown.size(), 3u) << c.entry;
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
                  (std::vector<std::string>{"Tolvane", "Menu", c.heading}))
            << c.entry;
        driver.frame();
        EXPECT_TRUE(driver.find(c.entry)->active) << "drawn selected from the next frame on";
    }
}

TEST_F(FrameTest, MenuListsTheEightViewsInOrderAndStaysEnabledWhileBusy) {
    state.busy = true;
    state.status = "cargo install ripgrep";
    driver.frame();
    const std::vector<std::string> expected = {"Dashboard",      "Toolchains", "Targets",     "Components",
                                               "Cargo Tools",    "Online Catalog", "Console", "Dependencies"};
    EXPECT_EQ(driver.labels(ItemKind::Selectable), expected);
    for (const auto& item : driver.items()) {
        if (item.kind == ItemKind::Selectable) {
            EXPECT_TRUE(item.enabled) << item.label;
        }
    }
    driver.click("Console");
    EXPECT_EQ(state.view, View::Console);
    EXPECT_TRUE(state.busy);
    EXPECT_NE(progress_bar(), nullptr) << "switching views keeps the operation's bar";
}

TEST_F(FrameTest, TitleBlockAndFooterAreTheSameInEveryView) {
    const auto title = driver.find("Tolvane", 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->kind, ItemKind::Heading);
    const auto subtitle = driver.find("Tolvane", 1);
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->kind, ItemKind::Label);
    const auto links = driver.labels(ItemKind::Hyperlink);
    ASSERT_EQ(links.size(), 1u);
    driver.click("Dependencies");
    EXPECT_EQ(driver.labels(ItemKind::Hyperlink), links);
}

TEST_F(FrameTest, RepaintsAreRequestedOnlyWhileSomethingRuns) {
    driver.frames(3);
    EXPECT_FALSE(driver.repaint_request().has_value()) << "idle: no frames are asked for";

    state.analyzing = true;
    const auto before = ui::RepaintClock::now();
    driver.frame();
    ASSERT_TRUE(driver.repaint_request().has_value());
    const auto delay = *driver.repaint_request() - before;
    EXPECT_GE(delay, std::chrono::milliseconds(90));
    EXPECT_LE(delay, std::chrono::milliseconds(200));

    state.analyzing = false;
    state.downloading = true;
    driver.frame();
    EXPECT_TRUE(driver.repaint_request().has_value());
}
