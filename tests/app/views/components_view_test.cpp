#include "app/views/components_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection_clicks.h"
#include "tool_calls.h"
#include "view_fixture.h"

using ui::ItemKind;

namespace {

using Names = std::vector<std::string>;

class ComponentsViewTest : public ViewFixture {
protected:
    ComponentsViewTest() : ViewFixture(View::Components) {
        state.components = {{"rust-src", true}, {"clippy", false}, {"rustfmt", true}, {"miri", false},
                            {"rust-analyzer", false}};
    }

    void tick(const Names& names) { click_checkboxes(driver, names); }
};

}  // namespace

TEST_F(ComponentsViewTest, WithoutComponentsTheViewEndsAfterTheEmptyText) {
    state.components.clear();
    state.command_result = "earlier result";
    driver.frame();
    const auto& items = driver.items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(labels_between("Available Components", "No components found."), Names{});
    EXPECT_EQ(items.back().label, "No components found.") << "the central panel is drawn last";
    EXPECT_TRUE(driver.labels(ItemKind::Button).empty());
    EXPECT_FALSE(drawn("Command Result"));
}

TEST_F(ComponentsViewTest, GridShowsAHeaderAndOneRowPerComponentWithTicksFollowingTheSelection) {
    state.components = {{"rust-src", true}, {"clippy", false}};
    state.selected_components = {"clippy", "gone"};
    driver.frame();
    EXPECT_EQ(labels_between("Available Components", "Install Selected"),
              (Names{"Select", "Component", "Status", "", "rust-src", "INSTALLED", "", "clippy", "NOT INSTALLED"}));
    EXPECT_EQ(ticked_names(driver), (Names{"clippy"}));
    EXPECT_EQ(driver.labels(ItemKind::Button), (Names{"Install Selected", "Remove Selected", "Refresh"}));
    EXPECT_EQ(value_after("Command Result"), "No command executed.");

    tick({"clippy", "rust-src"});
    EXPECT_EQ(state.selected_components, (Names{"gone", "rust-src"})) << "unticked, then ticked at the end";
    driver.frame();
    EXPECT_EQ(ticked_names(driver), (Names{"rust-src"}));
}

TEST_F(ComponentsViewTest, InstallSelectedRunsTheUninstalledNamesInTickingOrderAndUnticksAll) {
    tools.on("rustup", {"component", "add", "clippy"}).out("info: downloading component 'clippy'\n");
    tick({"rust-analyzer", "rust-src", "clippy", "miri"});
    EXPECT_EQ(state.selected_components, (Names{"rust-analyzer", "rust-src", "clippy", "miri"}));

    driver.click("Install Selected");
    EXPECT_EQ(state.status, "Installing 3 selected component(s)");
    EXPECT_TRUE(state.selected_components.empty());
    EXPECT_FALSE(enabled("Remove Selected")) << "drawn after the click, so already disabled";
    EXPECT_FALSE(enabled("Refresh"));
    driver.frame();
    EXPECT_TRUE(ticked_names(driver).empty()) << "the grid above the buttons showed the ticks of before the click";

    finish_operation();
    EXPECT_EQ(operation_calls(tools),
              (Names{"rustup component add rust-analyzer", "rustup component add clippy", "rustup component add miri"}));
    EXPECT_NE(state.output_log.find("info: downloading component 'clippy'\n"), std::string::npos);
}

TEST_F(ComponentsViewTest, RemoveSelectedRunsOnlyTheInstalledNames) {
    tools.on("rustup", {"component", "remove", "rustfmt"});
    tick({"clippy", "rustfmt"});
    driver.click("Remove Selected");
    EXPECT_EQ(state.status, "Removing 1 selected component(s)");
    EXPECT_TRUE(state.selected_components.empty());
    finish_operation();
    EXPECT_EQ(operation_calls(tools), (Names{"rustup component remove rustfmt"}));
    EXPECT_EQ(state.command_result, "Removing 1 selected component(s) completed successfully.");
}

TEST_F(ComponentsViewTest, WhenNoTickedNamePassesTheTextIsRecordedAndTheSelectionEmptied) {
    const struct {
        Names ticked;
        const char* button;
        const char* text;
    } cases[] = {
        {{"rust-src", "rustfmt"}, "Install Selected", "No uninstalled components selected."},
        {{}, "Install Selected", "No uninstalled components selected."},
        {{"clippy", "miri"}, "Remove Selected", "No installed components selected."},
        {{}, "Remove Selected", "No installed components selected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after " + std::to_string(c.ticked.size()) + " tick(s)");
        state.command_result.clear();
        tick(c.ticked);
        state.selected_components.push_back("no-longer-listed");
        driver.frame();
        driver.click(c.button);
        EXPECT_FALSE(state.busy);
        EXPECT_EQ(state.command_result, c.text);
        EXPECT_TRUE(state.selected_components.empty());
        EXPECT_EQ(value_after("Command Result"), c.text);
    }
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(ComponentsViewTest, WhileBusyTicksKeepWorkingAndTheButtonsAreDisabled) {
    state.busy = true;
    state.status = "rustup toolchain install nightly";
    driver.frame();
    for (const char* button : {"Install Selected", "Remove Selected", "Refresh"}) EXPECT_FALSE(enabled(button)) << button;
    EXPECT_TRUE(find_checkbox(driver, "miri")->enabled);

    tick({"miri", "rust-src", "miri"});
    EXPECT_EQ(state.selected_components, (Names{"rust-src"}));
}

TEST_F(ComponentsViewTest, RefreshReplacesTheListEmptiesTheSelectionAndKeepsTheResult) {
    tools.on("rustup", {"component", "list"}).out("cargo-x86_64-unknown-linux-gnu (installed)\nllvm-tools\n");
    state.command_result = "earlier result";
    tick({"clippy"});
    driver.click("Refresh");
    EXPECT_EQ(state.components.size(), 2u);
    EXPECT_TRUE(state.selected_components.empty());
    EXPECT_EQ(state.command_result, "earlier result");
    EXPECT_FALSE(state.busy);
}

TEST_F(ComponentsViewTest, ALongGridScrollsAboveTheActionRow) {
    state.components.clear();
    for (int i = 0; i < 40; ++i) state.components.push_back({"component-" + std::to_string(i), i % 2 == 0});
    driver.frames(2);
    const float top = driver.find("Select")->rect.min_y;
    const float actions = driver.find("Install Selected")->rect.min_y;
    EXPECT_GT(actions - top, 350.0f);
    EXPECT_LT(actions - top, 350.0f + 50.0f);
    EXPECT_GT(driver.find("component-39")->rect.min_y, actions) << "the rest scrolls";
}
