#include "app/views/toolchains_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_calls.h"
#include "view_fixture.h"

using ui::ItemKind;

namespace {

constexpr const char* kStable = "stable-x86_64-unknown-linux-gnu";
constexpr const char* kNightly = "nightly-x86_64-unknown-linux-gnu";

class ToolchainsViewTest : public ViewFixture {
protected:
    ToolchainsViewTest() : ViewFixture(View::Toolchains) {
        state.toolchains = {{kStable, true, true}, {kNightly, false, false}};
    }

    void type_name(std::string_view text) {
        driver.click("toolchain_input");
        driver.type(text);
    }

    const ui::DrawnItem* confirm_window() const {
        const ui::DrawnItem* window = driver.find("Confirm Uninstall");
        return window && window->kind == ItemKind::Window ? window : nullptr;
    }
};

}  // namespace

TEST_F(ToolchainsViewTest, ListShowsEachNameWithItsMarkersOrTheEmptyText) {
    state.toolchains = {
        {kStable, true, true}, {"beta", false, true}, {kNightly, false, false}, {"1.83.0", true, false}};
    driver.frame();
    EXPECT_EQ(labels_between("Installed Toolchains", "Install Toolchain"),
              (std::vector<std::string>{kStable, "[ACTIVE]", "[DEFAULT]", "beta", "[DEFAULT]", kNightly, "1.83.0",
                                        "[ACTIVE]"}));
    EXPECT_EQ(driver.labels(ItemKind::Selectable).size(), 8u + 4u) << "the menu's eight and one per toolchain";
    EXPECT_LE(driver.find(kStable)->rect.max_x, driver.find("[ACTIVE]")->rect.min_x)
        << "the entry ends where its name ends, clear of the markers";
    const auto rest_with_list = labels_between("Install Toolchain", "Refresh");

    state.toolchains.clear();
    driver.frame();
    EXPECT_EQ(labels_between("Installed Toolchains", "Install Toolchain"),
              (std::vector<std::string>{"No toolchains installed."}));
    EXPECT_EQ(labels_between("Install Toolchain", "Refresh"), rest_with_list);
    EXPECT_EQ(rest_with_list, (std::vector<std::string>{"Toolchain:", "toolchain_input", "Install",
                                                        "Examples: stable, beta, nightly, 1.97.1", "Selected Toolchain",
                                                        "No toolchain selected."}));
}

TEST_F(ToolchainsViewTest, InstallTrimsTheNameStartsTheOperationAndEmptiesTheField) {
    tools.on("rustup", {"toolchain", "install", "nightly"}).out("info: installing nightly\n");
    type_name("\u3000 nightly\u00a0 ");
    driver.click("Install");
    EXPECT_TRUE(state.busy);
    EXPECT_EQ(state.status, "rustup toolchain install nightly");
    EXPECT_EQ(state.toolchain_input, "");
    EXPECT_FALSE(enabled("Refresh")) << "drawn after the click, so already disabled";

    finish_operation();
    EXPECT_EQ(operation_calls(tools), (std::vector<std::string>{"rustup toolchain install nightly"}));
    EXPECT_EQ(state.command_result, "rustup toolchain install nightly completed successfully.");
    EXPECT_NE(state.output_log.find("info: installing nightly\n"), std::string::npos);
}

TEST_F(ToolchainsViewTest, BlankNameRecordsTheErrorAndKeepsTheField) {
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        state.command_result.clear();
        if (*typed) type_name(typed);
        driver.click("Install");
        EXPECT_FALSE(state.busy);
        EXPECT_EQ(state.command_result, "ERROR: Enter a toolchain name.");
        EXPECT_EQ(state.toolchain_input, typed);
        driver.frame();
        EXPECT_EQ(value_after("Command Result"), "ERROR: Enter a toolchain name.");
    }
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(ToolchainsViewTest, EnterInTheFieldDoesNotInstall) {
    type_name("stable");
    driver.press_enter();
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(state.toolchain_input, "stable");
}

TEST_F(ToolchainsViewTest, WhileBusyControlsAreDisabledAndRowsIgnoreClicks) {
    state.selected_toolchain = kStable;
    state.toolchain_input = "beta";
    state.busy = true;
    state.status = "cargo install ripgrep";
    driver.frame();
    for (const char* control : {"toolchain_input", "Install", "Set Default", "Uninstall", "Refresh"}) {
        EXPECT_FALSE(enabled(control)) << control;
    }
    EXPECT_TRUE(enabled(kNightly)) << "rows are not greyed";

    driver.click(kNightly);
    EXPECT_EQ(state.selected_toolchain, kStable);
    type_name("x");
    EXPECT_EQ(state.toolchain_input, "beta");

    state.selected_toolchain.reset();
    driver.frame();
    EXPECT_FALSE(enabled("Refresh")) << "the Refresh under \"No toolchain selected.\"";
}

TEST_F(ToolchainsViewTest, ClickingARowSelectsItAndSetDefaultKeepsTheSelection) {
    tools.on("rustup", {"default", kNightly}).out("info: default toolchain set to 'nightly'\n");
    driver.click(kNightly);
    EXPECT_EQ(state.selected_toolchain, kNightly);
    driver.click(kNightly);
    EXPECT_EQ(state.selected_toolchain, kNightly) << "no deselect";
    driver.frame();
    EXPECT_TRUE(driver.find(kNightly)->active);
    EXPECT_FALSE(driver.find(kStable)->active);
    EXPECT_EQ(value_after("Selected Toolchain"), kNightly);

    driver.click("Set Default");
    EXPECT_EQ(state.status, std::string("rustup default ") + kNightly);
    EXPECT_FALSE(enabled("Uninstall")) << "drawn after the click, so already disabled";
    EXPECT_FALSE(enabled("Refresh"));
    finish_operation();
    EXPECT_EQ(operation_calls(tools), (std::vector<std::string>{std::string("rustup default ") + kNightly}));
    EXPECT_EQ(state.selected_toolchain, kNightly);
}

TEST_F(ToolchainsViewTest, ConfirmUninstallAsksAboutTheCurrentSelectionAndUninstallsIt) {
    tools.on("rustup", {"toolchain", "uninstall", kNightly}).out("info: uninstalling\n");
    driver.click(kStable);
    driver.click("Uninstall");
    EXPECT_TRUE(state.confirm_uninstall_open);
    driver.frame();
    ASSERT_NE(confirm_window(), nullptr);
    const ui::DrawnItem* question = driver.find(std::string("Are you sure you want to uninstall\n") + kStable + "?");
    ASSERT_NE(question, nullptr);
    EXPECT_NEAR(question->rect.height(), 2 * driver.find("Toolchain:")->rect.height(), 1.0f)
        << "the window widens to the question's two lines";

    driver.click(kNightly);
    driver.frame();
    EXPECT_TRUE(drawn(std::string("Are you sure you want to uninstall\n") + kNightly + "?"));

    driver.click("Yes, Uninstall");
    EXPECT_FALSE(state.confirm_uninstall_open);
    EXPECT_FALSE(state.selected_toolchain.has_value());
    EXPECT_EQ(state.status, std::string("rustup toolchain uninstall ") + kNightly);
    finish_operation();
    EXPECT_EQ(operation_calls(tools),
              (std::vector<std::string>{std::string("rustup toolchain uninstall ") + kNightly}));
    EXPECT_EQ(confirm_window(), nullptr);
    EXPECT_TRUE(drawn("No toolchain selected."));
}

TEST_F(ToolchainsViewTest, CancelClosesTheConfirmationEvenWhileBusyAndKeepsTheSelection) {
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        state.selected_toolchain = kStable;
        state.confirm_uninstall_open = true;
        state.busy = busy;
        driver.frames(2);
        ASSERT_NE(confirm_window(), nullptr);
        EXPECT_EQ(enabled("Yes, Uninstall"), !busy);
        EXPECT_TRUE(enabled("Cancel"));

        driver.click("Cancel");
        EXPECT_FALSE(state.confirm_uninstall_open);
        EXPECT_EQ(state.selected_toolchain, kStable);
        driver.frame();
        EXPECT_EQ(confirm_window(), nullptr);
    }
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(ToolchainsViewTest, ConfirmationShowsOnlyInThisViewAndOutlivesAViewChange) {
    state.selected_toolchain = kStable;
    state.confirm_uninstall_open = true;
    driver.frame();
    ASSERT_NE(confirm_window(), nullptr);

    state.view = View::Dashboard;
    driver.frame();
    EXPECT_EQ(confirm_window(), nullptr);
    EXPECT_TRUE(state.confirm_uninstall_open);

    state.view = View::Toolchains;
    driver.frame();
    EXPECT_NE(confirm_window(), nullptr);
}

TEST_F(ToolchainsViewTest, RefreshReplacesTheListAndKeepsSelectionResultAndConfirmation) {
    tools.on("rustup", {"toolchain", "list"}).out("beta-x86_64-unknown-linux-gnu (default)\n");
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "with a selection" : "without a selection");
        state.toolchains = {{kStable, true, true}};
        if (selected) state.selected_toolchain = "gone-toolchain";
        state.command_result = "earlier result";
        state.confirm_uninstall_open = selected;
        driver.frames(2);

        driver.click("Refresh");
        ASSERT_EQ(state.toolchains.size(), 1u);
        EXPECT_EQ(state.toolchains[0].name, "beta-x86_64-unknown-linux-gnu");
        EXPECT_EQ(state.selected_toolchain.has_value(), selected);
        EXPECT_EQ(state.command_result, "earlier result");
        EXPECT_EQ(state.confirm_uninstall_open, selected);
    }
    driver.frame();
    EXPECT_EQ(value_after("Selected Toolchain"), "gone-toolchain") << "a selection that left the list stays shown";
}

TEST_F(ToolchainsViewTest, ResultBoxShowsOnlyARecordedResult) {
    EXPECT_FALSE(drawn("Command Result"));
    state.command_result = "Rust is installed correctly.";
    driver.frame();
    EXPECT_EQ(value_after("Command Result"), "Rust is installed correctly.");
}
