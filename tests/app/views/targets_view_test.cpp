/*
 * Tests the installed-targets view. It has a list of selectable target entries, a name field with
 * Install, a selected-target part with Remove and Refresh, and the shared command result. The
 * fixture starts each test with three installed targets. Tests script rustup replies, click and
 * type through the driver, then check app state right away, or after finish_operation for the
 * recorded calls and the result text.
 */
#include "app/views/targets_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_calls.h"
#include "view_fixture.h"

using ui::ItemKind;

namespace {

using Names = std::vector<std::string>;

constexpr const char* kLinux = "x86_64-unknown-linux-gnu";
constexpr const char* kWasm = "wasm32-unknown-unknown";
constexpr const char* kMusl = "x86_64-unknown-linux-musl";

class TargetsViewTest : public ViewFixture {
protected:
    // Three installed targets, so the list starts with kLinux, kWasm and kMusl in that order.
    TargetsViewTest() : ViewFixture(View::Targets) { state.installed_targets = {kLinux, kWasm, kMusl}; }

    void type_name(std::string_view text) {
        // The field is clicked first so the typed text goes into it.
        driver.click("target_input");
        driver.type(text);
    }
};

}  // namespace

TEST_F(TargetsViewTest, ListShowsOneEntryPerTargetOrTheEmptyTextAndTheRestAsUsual) {
    driver.frame();
    EXPECT_EQ(labels_between("Installed Targets", "Install Target"), (Names{kLinux, kWasm, kMusl}));
    EXPECT_EQ(driver.find(kWasm)->kind, ItemKind::Selectable);
    const Names rest = labels_between("Install Target", "No command executed.");
    EXPECT_EQ(rest, (Names{"Target:", "target_input", "Install", "Selected Target", "No target selected.", "Refresh",
                           "Command Result"}));

    // An empty list is replaced by a single text entry, and the parts below stay exactly the same.
    state.installed_targets.clear();
    driver.frame();
    EXPECT_EQ(labels_between("Installed Targets", "Install Target"), (Names{"No targets installed."}));
    EXPECT_EQ(labels_between("Install Target", "No command executed."), rest);
}

TEST_F(TargetsViewTest, ListAreaHugsAShortListAndScrollsALongOne) {
    driver.frame();
    const float short_gap = driver.find("Install Target")->rect.min_y - driver.find(kMusl)->rect.max_y;
    // With three entries, the area below the list starts within 60 pixels of the last entry.
    EXPECT_LT(short_gap, 60.0f) << "three entries take only their own height";

    state.installed_targets.clear();
    for (int i = 0; i < 40; ++i) state.installed_targets.push_back("target-" + std::to_string(i));
    // Two frames let the list area settle at its new height.
    driver.frames(2);
    const float top = driver.find("target-0")->rect.min_y;
    const float below = driver.find("Install Target")->rect.min_y;
    // A 40-entry list is capped at a height between 300 and 360 pixels, with entries past that
    // drawn below the next heading, out of view.
    EXPECT_GT(below - top, 300.0f);
    EXPECT_LT(below - top, 300.0f + 60.0f);
    EXPECT_GT(driver.find("target-39")->rect.min_y, below) << "the rest scrolls";
}

TEST_F(TargetsViewTest, InstallTrimsTheNameStartsTheOperationAndEmptiesTheField) {
    tools.on("rustup", {"target", "add", kWasm}).out("info: downloading component 'rust-std'\n");
    // The no-break space and em space around the name must be trimmed, so the job receives the
    // bare name.
    type_name(std::string("\u00a0 ") + kWasm + " \u2003");
    driver.press_enter();
    EXPECT_FALSE(state.busy) << "Enter only ends the editing";

    driver.click("Install");
    EXPECT_TRUE(state.busy);
    EXPECT_EQ(state.status, std::string("rustup target add ") + kWasm);
    // The field is emptied as soon as the job starts, not when it finishes.
    EXPECT_EQ(state.target_input, "");
    EXPECT_FALSE(enabled("Refresh")) << "drawn after the click, so already disabled";

    finish_operation();
    EXPECT_EQ(operation_calls(tools), (Names{std::string("rustup target add ") + kWasm}));
    EXPECT_EQ(state.command_result, std::string("rustup target add ") + kWasm + " completed successfully.");
    EXPECT_NE(state.output_log.find("info: downloading component 'rust-std'\n"), std::string::npos);
}

TEST_F(TargetsViewTest, BlankNameRecordsTheErrorAndKeepsTheField) {
    for (const char* typed : {"", "  \u3000 "}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        state.command_result.clear();
        // Typing nothing would not change the field, so the empty case clicks Install with the
        // field untouched.
        if (*typed) type_name(typed);
        driver.click("Install");
        EXPECT_FALSE(state.busy);
        EXPECT_EQ(state.command_result, "ERROR: Enter a target name.");
        // The field keeps the blank text as typed.
        EXPECT_EQ(state.target_input, typed);
        driver.frame();
        EXPECT_EQ(value_after("Command Result"), "ERROR: Enter a target name.");
    }
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(TargetsViewTest, ClickSelectsAndRemoveStartsForTheSelectionAndClearsItAtOnce) {
    tools.on("rustup", {"target", "remove", kMusl}).out("info: removing component 'rust-std'\n");
    driver.click(kWasm);
    EXPECT_EQ(state.selected_target, kWasm);
    // A second click on the selected entry keeps it selected; selection does not toggle.
    driver.click(kWasm);
    EXPECT_EQ(state.selected_target, kWasm) << "no deselect";
    driver.click(kMusl);
    driver.frame();
    EXPECT_TRUE(driver.find(kMusl)->active);
    EXPECT_FALSE(driver.find(kWasm)->active);
    EXPECT_EQ(labels_between("Selected Target", "Refresh"), (Names{kMusl, "Remove"}));

    // Remove clears the selection at the click. The next frame shows "No target selected." even
    // while the job runs.
    driver.click("Remove");
    EXPECT_FALSE(state.selected_target.has_value());
    EXPECT_EQ(state.status, std::string("rustup target remove ") + kMusl);
    EXPECT_FALSE(enabled("Refresh")) << "drawn after the click, so already disabled";
    driver.frame();
    EXPECT_TRUE(drawn("No target selected."));

    finish_operation();
    EXPECT_EQ(operation_calls(tools), (Names{std::string("rustup target remove ") + kMusl}));
    EXPECT_EQ(state.command_result, std::string("rustup target remove ") + kMusl + " completed successfully.");
}

TEST_F(TargetsViewTest, ASelectionThatLeftTheListStaysShownAndRemoveStillActsOnIt) {
    // A failing removal reports the command and the exit code in the result text.
    tools.on("rustup", {"target", "remove", "aarch64-apple-darwin"}).err("error: not installed\n").exit(1);
    state.selected_target = "aarch64-apple-darwin";
    driver.frame();
    EXPECT_EQ(value_after("Selected Target"), "aarch64-apple-darwin");
    driver.click("Remove");
    EXPECT_EQ(state.status, "rustup target remove aarch64-apple-darwin");
    finish_operation();
    EXPECT_EQ(operation_calls(tools), (Names{"rustup target remove aarch64-apple-darwin"}));
    EXPECT_EQ(state.command_result, "ERROR: rustup target remove aarch64-apple-darwin failed. Exit code: Some(1).");
}

TEST_F(TargetsViewTest, WhileBusyControlsAreDisabledAndEntriesIgnoreClicks) {
    state.selected_target = kLinux;
    state.target_input = "riscv";
    state.busy = true;
    state.status = "cargo install ripgrep";
    driver.frame();
    for (const char* control : {"target_input", "Install", "Remove", "Refresh"}) EXPECT_FALSE(enabled(control)) << control;
    // Entries look enabled while busy, but the clicks below leave the selection and the field
    // unchanged.
    EXPECT_TRUE(enabled(kWasm)) << "entries are not greyed";

    driver.click(kWasm);
    EXPECT_EQ(state.selected_target, kLinux);
    type_name("x");
    EXPECT_EQ(state.target_input, "riscv");

    // Without a selection, the part draws a different Refresh, and it is disabled too.
    state.selected_target.reset();
    driver.frame();
    EXPECT_FALSE(enabled("Refresh")) << "the Refresh under \"No target selected.\"";
}

TEST_F(TargetsViewTest, RefreshReplacesTheListClearsTheSelectionAndKeepsTheResult) {
    tools.on("rustup", {"target", "list", "--installed"}).out(std::string(kLinux) + "\naarch64-linux-android\n");
    state.selected_target = kWasm;
    state.command_result = "earlier result";
    driver.frame();
    // Refresh runs at once rather than as a background job, so busy stays false and the list is
    // replaced in the click. Each output line becomes one entry.
    driver.click("Refresh");
    EXPECT_EQ(state.installed_targets, (Names{kLinux, "aarch64-linux-android"}));
    EXPECT_FALSE(state.selected_target.has_value());
    // Refreshing clears the selection but leaves the earlier result text alone.
    EXPECT_EQ(state.command_result, "earlier result");
    EXPECT_FALSE(state.busy);
}

TEST_F(TargetsViewTest, ResultPartShowsTheLastResultFromAnyView) {
    driver.frame();
    EXPECT_EQ(value_after("Command Result"), "No command executed.");
    // An error from another view shows here, replacing the placeholder text.
    state.command_result = "ERROR: Enter a Cargo tool name.";
    driver.frame();
    EXPECT_EQ(value_after("Command Result"), "ERROR: Enter a Cargo tool name.");
    EXPECT_FALSE(drawn("No command executed."));
}
