#include "app/views/cargo_tools_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection_clicks.h"
#include "tool_calls.h"
#include "view_fixture.h"

using ui::ItemKind;

namespace {

using Names = std::vector<std::string>;

class CargoToolsViewTest : public ViewFixture {
protected:
    CargoToolsViewTest() : ViewFixture(View::CargoTools) { state.cargo_tools = {"bacon", "cargo-watch", "ripgrep"}; }

    void tick(const Names& names) { click_checkboxes(driver, names); }

    void type_name(std::string_view text) {
        driver.click("cargo_tool_input");
        driver.type(text);
    }
};

}  // namespace

TEST_F(CargoToolsViewTest, ListShowsTheGridOrTheEmptyTextAndTheRestAsUsual) {
    state.selected_cargo_tools = {"ripgrep"};
    driver.frame();
    EXPECT_EQ(labels_between("Installed Cargo Tools", "Install Cargo Tool"),
              (Names{"Select", "Tool", "", "bacon", "", "cargo-watch", "", "ripgrep"}));
    EXPECT_EQ(ticked_names(driver), (Names{"ripgrep"}));
    const Names rest = labels_between("Install Cargo Tool", "No command executed.");
    EXPECT_EQ(rest, (Names{"Tool:", "cargo_tool_input", "Install", "Example: cargo-watch", "Uninstall Selected",
                           "Refresh", "Command Result"}));

    state.cargo_tools.clear();
    driver.frame();
    EXPECT_EQ(labels_between("Installed Cargo Tools", "Install Cargo Tool"), (Names{"No Cargo tools installed."}));
    EXPECT_EQ(labels_between("Install Cargo Tool", "No command executed."), rest);
}

TEST_F(CargoToolsViewTest, UninstallSelectedHandsOnEveryTickedNameInTickingOrderAndUnticksThem) {
    tools.on("cargo", {"uninstall", "ripgrep"}).out("    Removing ~/.cargo/bin/rg\n");
    state.selected_cargo_tools = {"no-longer-listed"};
    tick({"ripgrep", "bacon", "cargo-watch", "bacon", "bacon"});
    EXPECT_EQ(state.selected_cargo_tools, (Names{"no-longer-listed", "ripgrep", "cargo-watch", "bacon"}));

    driver.click("Uninstall Selected");
    EXPECT_EQ(state.status, "Uninstalling 4 Cargo tool(s)");
    EXPECT_TRUE(state.selected_cargo_tools.empty());
    EXPECT_FALSE(enabled("Refresh")) << "drawn after the click, so already disabled";
    driver.frame();
    EXPECT_TRUE(ticked_names(driver).empty()) << "the grid above the buttons showed the ticks of before the click";

    finish_operation();
    EXPECT_EQ(operation_calls(tools),
              (Names{"cargo uninstall no-longer-listed", "cargo uninstall ripgrep", "cargo uninstall cargo-watch",
                     "cargo uninstall bacon"}));
    EXPECT_NE(state.output_log.find("    Removing ~/.cargo/bin/rg\n"), std::string::npos);
}

TEST_F(CargoToolsViewTest, UninstallSelectedWithNothingTickedRecordsTheText) {
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "tools listed" : "no tools");
        if (!listed) state.cargo_tools.clear();
        state.command_result.clear();
        driver.frame();
        driver.click("Uninstall Selected");
        EXPECT_FALSE(state.busy);
        EXPECT_EQ(state.command_result, "No Cargo tools selected.");
    }
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(CargoToolsViewTest, InstallTrimsTheNameStartsTheOperationAndEmptiesTheField) {
    tools.on("cargo", {"install", "cargo-watch"}).err("    Updating crates.io index\n");
    type_name("\u00a0 cargo-watch\u2003");
    driver.press_enter();
    EXPECT_FALSE(state.busy) << "Enter only ends the editing";

    driver.click("Install");
    EXPECT_EQ(state.status, "cargo install cargo-watch");
    EXPECT_EQ(state.cargo_tool_input, "");
    EXPECT_FALSE(enabled("Uninstall Selected")) << "drawn after the click, so already disabled";
    EXPECT_FALSE(enabled("Refresh"));

    finish_operation();
    EXPECT_EQ(operation_calls(tools), (Names{"cargo install cargo-watch"}));
    EXPECT_EQ(state.command_result, "cargo install cargo-watch completed successfully.");
}

TEST_F(CargoToolsViewTest, BlankNameRecordsTheErrorAndKeepsTheField) {
    for (const char* typed : {"", " \u2003 "}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        state.command_result.clear();
        if (*typed) type_name(typed);
        driver.click("Install");
        EXPECT_FALSE(state.busy);
        EXPECT_EQ(state.command_result, "ERROR: Enter a Cargo tool name.");
        EXPECT_EQ(state.cargo_tool_input, typed);
        driver.frame();
        EXPECT_EQ(value_after("Command Result"), "ERROR: Enter a Cargo tool name.");
    }
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(CargoToolsViewTest, WhileBusyTicksKeepWorkingAndTheOtherControlsAreDisabled) {
    state.cargo_tool_input = "bacon";
    state.busy = true;
    state.status = "rustup target add wasm32-unknown-unknown";
    driver.frame();
    for (const char* control : {"cargo_tool_input", "Install", "Uninstall Selected", "Refresh"}) {
        EXPECT_FALSE(enabled(control)) << control;
    }
    EXPECT_TRUE(find_checkbox(driver, "bacon")->enabled);

    tick({"bacon", "ripgrep", "bacon"});
    EXPECT_EQ(state.selected_cargo_tools, (Names{"ripgrep"}));
    type_name("x");
    EXPECT_EQ(state.cargo_tool_input, "bacon");
}

TEST_F(CargoToolsViewTest, RefreshReplacesTheListEmptiesTheSelectionAndKeepsTheResult) {
    tools.on("cargo", {"install", "--list"}).out("cargo-edit v0.13.0:\n    cargo-add\n    cargo-rm\nripgrep v14.1.0:\n    rg\n");
    state.command_result = "earlier result";
    tick({"bacon"});
    driver.click("Refresh");
    EXPECT_EQ(state.cargo_tools, (Names{"cargo-edit", "ripgrep"}));
    EXPECT_TRUE(state.selected_cargo_tools.empty());
    EXPECT_EQ(state.command_result, "earlier result");
    EXPECT_FALSE(state.busy);
}
