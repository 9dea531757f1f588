#include "app/views/console_view.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/wake_up.h"
#include "console/console_commands.h"
#include "platform/current_folder.h"
#include "platform/utf8_path.h"
#include "scripted_picker.h"
#include "support/eventually.h"
#include "support/process_presence.h"
#include "support/test_files.h"
#include "view_fixture.h"

using ui::ItemKind;

namespace {

using Names = std::vector<std::string>;

constexpr const char* kHost = "x86_64-unknown-linux-gnu";
constexpr const char* kWasm = "wasm32-unknown-unknown";

const std::vector<std::string> kMetadataArguments = {"metadata", "--no-deps", "--format-version", "1"};

class ConsoleViewTest : public ViewFixture {
protected:
    ConsoleViewTest() : ViewFixture(View::Console) {
        state.console_dir = tools.folder().string();
        state.installed_targets = {kWasm, kHost};
        state.environment.default_host = kHost;
    }

    // A child that runs on would outlive the test.
    void TearDown() override {
        if (state.console_process) stop_console_process(state);
    }

    // Starts `program` through the command row, as the user would, and waits without frames until the
    // fake has logged its call: a child that wine is still starting cannot be ended, and would keep the
    // test's process from ending.
    void start(const std::string& program) {
        const std::size_t calls_before = tools.calls().size();
        state.console_command = program;
        driver.click("Run");
        // Started when its echo is in the log: a quick child may have ended in the click's last frame.
        ASSERT_TRUE(state.output_log.contains("> " + program + "\n")) << state.output_log;
        driver.frame();
        ASSERT_TRUE(eventually([&] { return tools.calls().size() > calls_before; })) << program << " never started";
    }

    void wait_for_log(const std::string& text) {
        const bool logged = eventually([&] {
            driver.frame();
            return state.output_log.contains(text);
        });
        ASSERT_TRUE(logged) << "never logged: " << text;
    }

    void type_into(const std::string& field, std::string_view text) {
        driver.click(field);
        driver.type(text);
    }

    // Clicks the output log `above` points over the bottom of its visible part, near its left edge.
    void click_log(float above = 20.0f) {
        const ui::DrawnItem* log = driver.find("interactive_console_output");
        const ui::DrawnItem* below = driver.find("Input:");
        ASSERT_TRUE(log && below);
        driver.click_at(log->rect.min_x + 30.0f, below->rect.min_y - 16.0f - above);
    }

    std::optional<std::string> running_label() const {
        for (const auto& item : driver.items()) {
            if (item.kind == ItemKind::Label && item.label.starts_with("Running: ")) return item.label;
        }
        return std::nullopt;
    }

    std::string shown_choice(std::string_view combo) const { return driver.find(combo)->value; }

    const ImGuiWindow* output_area() const {
        for (const ImGuiWindow* window : GImGui->Windows) {
            if (std::string_view(window->Name).find("console_output_scroll") != std::string_view::npos) return window;
        }
        return nullptr;
    }

    // Draws a frame when the window would: after a wake-up, or once the time a frame asked for has come.
    void frame_when_due() {
        const auto due = driver.repaint_request();
        if (take_wake_up() || (due && *due <= ui::RepaintClock::now())) driver.frame();
    }

    // The list opens in a window of its own, placed from its second frame on.
    void choose(const std::string& combo, const std::string& entry) {
        driver.click(combo);
        driver.frame();
        driver.click(entry);
        driver.frame();
    }
};

struct Control {
    const char* label;
    int nth;
    bool enabled_while_idle;
    bool enabled_while_running;
};

// "Send" 0 is the upper row's, checked apart: it also needs input.
constexpr Control kControls[] = {
    {"console_dir", 0, true, false},         {"Browse...", 0, true, false},
    {"Load", 0, true, false},                {"workspace_package", 0, true, true},
    {"console_target", 0, true, true},       {"▶ Run", 0, true, false},
    {"Build", 0, true, false},               {"Check", 0, true, false},
    {"Test", 0, true, false},                {"Clippy", 0, true, false},
    {"Fmt", 0, true, false},                 {"Clean", 0, true, false},
    {"■ Stop", 0, false, true},              {"console_input", 0, false, true},
    {"Clear", 0, true, false},               {"console_command", 0, true, true},
    {"Run", 0, true, true},                  {"interactive_console_output", 0, true, true},
    {"console_input_lower", 0, false, true}, {"Send", 1, false, true},
};

}  // namespace

TEST_F(ConsoleViewTest, RowsComeInTheirOrderWithTheirTexts) {
    driver.frame();
    EXPECT_EQ(labels_between("Rust Development Console", "interactive_console_output"),
              (Names{"Project:", "console_dir", "Browse...", "Load", "Package:", "workspace_package", "Target:",
                     "console_target", "▶ Run", "Build", "Check", "Test", "Clippy", "Fmt", "Clean", "■ Stop",
                     "Input  :", "console_input", "Send", "Clear", "Command:", "console_command", "Run"}));
    const auto& items = driver.items();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[items.size() - 4].label, "interactive_console_output");
    EXPECT_EQ((Names{items[items.size() - 3].label, items[items.size() - 2].label, items.back().label}),
              (Names{"Input:", "console_input_lower", "Send"}))
        << "the central panel is drawn last";
    EXPECT_EQ(driver.find("interactive_console_output")->kind, ItemKind::TextArea);
    EXPECT_EQ(shown_choice("workspace_package"), "No package loaded");
}

TEST_F(ConsoleViewTest, EnabledStatesFollowTheRunningFlagOfTheFrame) {
    tools.on_any("sleeper").hang();
    state.console_input = "typed";
    driver.frame();
    for (const Control& control : kControls) {
        EXPECT_EQ(enabled(control.label, control.nth), control.enabled_while_idle) << control.label << " while idle";
    }
    EXPECT_FALSE(enabled("Send"));
    EXPECT_FALSE(running_label());
    EXPECT_FALSE(driver.repaint_request()) << "nothing runs, so no frames are asked for";

    start("sleeper");
    for (const Control& control : kControls) {
        EXPECT_EQ(enabled(control.label, control.nth), control.enabled_while_running) << control.label << " running";
    }
    EXPECT_TRUE(enabled("Send"));
    EXPECT_EQ(running_label(), "Running: sleeper");
    const std::string log = state.output_log;
    driver.click("Build");
    driver.click("Clear");
    EXPECT_EQ(state.running_command, "sleeper") << "disabled buttons do nothing";
    EXPECT_EQ(state.output_log, log);
}

TEST_F(ConsoleViewTest, StopEndsTheChildAtOnceAndTheLabelGoesOneFrameLater) {
    tools.on_any("sleeper").hang();
    start("sleeper");
    driver.click("■ Stop");
    EXPECT_FALSE(state.console_process);
    EXPECT_EQ(state.running_command, "");
    EXPECT_TRUE(state.output_log.ends_with("\n[Process terminated by user]\n")) << state.output_log;
    EXPECT_EQ(running_label(), "Running: ") << "the frame of the click keeps its flag, with the name gone";

    driver.frame();
    EXPECT_FALSE(running_label());
    EXPECT_FALSE(enabled("■ Stop"));
    EXPECT_TRUE(enabled("Clear"));
    EXPECT_EQ(state.output_log.find("[Process finished"), std::string::npos) << "no finish text after a Stop";
}

TEST_F(ConsoleViewTest, DefaultHostIsSelectedOnlyWhenNoTargetIsChosen) {
    driver.frame();
    EXPECT_EQ(state.selected_console_target, kHost);
    EXPECT_EQ(shown_choice("console_target"), kHost);

    choose("console_target", kWasm);
    EXPECT_EQ(state.selected_console_target, kWasm);
    EXPECT_EQ(shown_choice("console_target"), kWasm) << "a choice of the user's stays";

    state.selected_console_target.reset();
    state.installed_targets = {kWasm};
    driver.frame();
    EXPECT_FALSE(state.selected_console_target) << "the default host is not installed";
    EXPECT_EQ(shown_choice("console_target"), "No installed targets found");
}

TEST_F(ConsoleViewTest, WithoutInstalledTargetsEveryCargoButtonOnlyReportsTheMissingTarget) {
    state.installed_targets.clear();
    state.selected_console_target.reset();
    driver.frame();
    EXPECT_EQ(shown_choice("console_target"), "No installed targets found");
    for (const char* button : {"▶ Run", "Build", "Check", "Test", "Clippy", "Fmt", "Clean"}) {
        state.output_log.clear();
        driver.click(button);
        EXPECT_EQ(state.output_log, "ERROR: No Rust target selected.\n") << button;
    }
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(ConsoleViewTest, CargoButtonsRunTheirSubCommandsAndThePackageChoiceIsUsed) {
    tools.on_any("cargo").exit(0);
    state.workspace_packages = {"app", "helper"};
    state.selected_package = "app";
    driver.frame();
    choose("workspace_package", "helper");
    EXPECT_EQ(state.selected_package, "helper");
    EXPECT_EQ(shown_choice("workspace_package"), "helper");

    for (const char* button : {"▶ Run", "Build", "Check", "Test", "Clippy", "Fmt", "Clean"}) {
        driver.click(button);
        wait_for_log("[Process finished with exit code 0]");
        state.output_log.clear();
    }
    EXPECT_EQ(tools.calls(), (Names{std::string("cargo run --target ") + kHost + " -p helper",
                                    std::string("cargo build --release --target ") + kHost + " -p helper",
                                    std::string("cargo check --target ") + kHost + " -p helper",
                                    std::string("cargo test --target ") + kHost + " -p helper",
                                    std::string("cargo clippy --target ") + kHost + " -p helper",
                                    "cargo fmt -p helper", "cargo clean -p helper"}));
}

TEST_F(ConsoleViewTest, UpperSendIsEnabledOnlyWithInputFromTheFrameOfTheFirstCharacter) {
    tools.on_any("echoer").echo_stdin("got: ");
    start("echoer");
    EXPECT_FALSE(enabled("Send"));
    EXPECT_TRUE(enabled("Send", 1)) << "the lower row sends without checking";

    type_into("console_input", " ");
    EXPECT_TRUE(enabled("Send")) << "white space counts";
    driver.click("Send");
    EXPECT_EQ(state.console_input, "");
    wait_for_log("got:  \n");
    driver.frame();
    EXPECT_FALSE(enabled("Send"));
}

TEST_F(ConsoleViewTest, EnterInEitherInputFieldSendsTheLine) {
    tools.on_any("echoer").echo_stdin("got: ");
    start("echoer");
    for (const char* field : {"console_input", "console_input_lower"}) {
        SCOPED_TRACE(field);
        const std::string line = std::string("line for ") + field;
        type_into(field, line);
        EXPECT_EQ(state.console_input, line);
        driver.press_enter();
        EXPECT_EQ(state.console_input, "");
        wait_for_log("got: " + line + "\n");
    }
}

TEST_F(ConsoleViewTest, EitherSendButtonSendsTheLineOnAClick) {
    tools.on_any("echoer").echo_stdin("got: ");
    start("echoer");
    for (const int nth : {0, 1}) {
        SCOPED_TRACE(nth);
        const std::string line = "clicked line " + std::to_string(nth);
        state.console_input = line;
        driver.frame();
        driver.click("Send", nth);
        EXPECT_EQ(state.console_input, "");
        wait_for_log("got: " + line + "\n");
    }
}

TEST_F(ConsoleViewTest, TheKeypadEnterSendsTheLineToo) {
    tools.on_any("echoer").echo_stdin("got: ");
    start("echoer");
    type_into("console_input", "from the keypad");
    driver.press_keypad_enter();
    EXPECT_EQ(state.console_input, "");
    wait_for_log("got: from the keypad\n");
}

TEST_F(ConsoleViewTest, EnterInTheCommandFieldRunsNothingAndTypingTheFolderLoadsNothing) {
    state.workspace_packages = {"app"};
    state.selected_package = "app";
    type_into("console_command", "cargo build");
    driver.press_enter();
    type_into("console_dir", "/elsewhere");
    driver.press_enter();
    EXPECT_FALSE(state.console_process);
    EXPECT_EQ(state.console_command, "cargo build");
    EXPECT_EQ(state.workspace_packages, Names{"app"});
    EXPECT_EQ(state.selected_package, "app");
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(ConsoleViewTest, ClearEmptiesTheLogAndTheCommandResult) {
    state.output_log = "old output\n";
    state.command_result = "rustup default stable completed successfully.";
    driver.frame();
    driver.click("Clear");
    EXPECT_EQ(state.output_log, "");
    EXPECT_EQ(state.command_result, "");
}

TEST_F(ConsoleViewTest, TheLowerInputRowStaysInViewBelowTheOutputArea) {
    for (int i = 0; i < 2000; ++i) state.output_log += "line " + std::to_string(i) + "\n";
    driver.frames(3);
    const ui::DrawnItem* log = driver.find("interactive_console_output");
    const ui::DrawnItem* send = driver.find("Send", 1);
    const ui::DrawnItem* footer = driver.find("The Tolvane project");
    ASSERT_TRUE(log && send && footer);
    EXPECT_GT(log->rect.height(), 2000 * 10.0f) << "as high as its lines, in a scroll area";
    EXPECT_LT(send->rect.max_y, footer->rect.min_y);
    EXPECT_GT(send->rect.min_y, driver.find("Run")->rect.max_y + 200.0f) << "the output area between them";
}

TEST_F(ConsoleViewTest, OutputAppendedWhileTheUserEditsTheLogKeepsTheEdit) {
    for (int i = 0; i < 40; ++i) state.output_log += "line " + std::to_string(i) + "\n";
    driver.frames(3);
    click_log(100.0f);
    driver.type("<typed>");
    const std::size_t typed_at = state.output_log.find("<typed>");
    ASSERT_NE(typed_at, std::string::npos) << "the click put the cursor into the log";
    EXPECT_GT(typed_at, state.output_log.find("line 30\n")) << "the log stuck to its end";
    EXPECT_LT(typed_at, state.output_log.find("line 39\n"));

    state.output_log += "new output 1\n";  // as the polling of a running child does
    driver.frame();
    driver.type("<more>");
    state.output_log += "new output 2\n";
    driver.frame();
    EXPECT_NE(state.output_log.find("<typed><more>"), std::string::npos) << state.output_log;
    EXPECT_TRUE(state.output_log.ends_with("line 39\nnew output 1\nnew output 2\n")) << state.output_log;

    // Escape ends the editing and keeps the edit.
    state.output_log += "new output 3\n";
    driver.press_escape();
    const std::string kept = state.output_log;
    EXPECT_NE(kept.find("<typed><more>"), std::string::npos) << kept;
    EXPECT_TRUE(kept.ends_with("line 39\nnew output 1\nnew output 2\nnew output 3\n")) << kept;
    driver.type("<after>");
    EXPECT_EQ(state.output_log, kept) << "the keys no longer go to the log";
}

TEST_F(ConsoleViewTest, TheLogSticksToItsEndUntilScrolledUpByHand) {
    const auto lines = [](int from, int to) {
        std::string text;
        for (int i = from; i < to; ++i) text += "line " + std::to_string(i) + "\n";
        return text;
    };
    // Where the user's typing lands when clicking the bottom of the visible part.
    const auto typed_after_line = [&] {
        click_log();
        driver.type("|");
        driver.click("console_command");  // ends the editing
        const std::size_t at = state.output_log.find('|');
        state.output_log.erase(at, 1);
        const std::size_t line_start = state.output_log.rfind("line ", at);
        return std::stoi(state.output_log.substr(line_start + 5));
    };
    const auto turn_wheel_over_log = [&](float notches) {
        const float x = driver.find("interactive_console_output")->rect.min_x + 100.0f;
        driver.scroll_wheel(x, driver.find("Input:")->rect.min_y - 100.0f, notches);
    };
    state.output_log = lines(0, 200);
    driver.frames(3);
    state.output_log += lines(200, 300);
    driver.frames(2);
    EXPECT_GE(typed_after_line(), 297);

    turn_wheel_over_log(20.0f);
    state.output_log += lines(300, 400);
    driver.frames(2);
    EXPECT_LT(typed_after_line(), 250) << "scrolled up by hand, the view stays where it was";

    turn_wheel_over_log(-1000.0f);
    state.output_log += lines(400, 500);
    driver.frames(2);
    EXPECT_GE(typed_after_line(), 497) << "back at the end, it sticks again";
}

TEST_F(ConsoleViewTest, ALineWiderThanTheAreaScrollsItSidewaysAndNewOutputBringsItBackToTheLinesStart) {
    tools.on_any("child").out("output of the next command\n");
    const auto add_lines = [&](int from, int to) {
        for (int i = from; i < to; ++i) state.output_log += "line " + std::to_string(i) + "\n";
    };
    const auto wide_line = [&] { state.output_log += "wide:" + std::string(400, '=') + ":end\n"; };
    add_lines(0, 100);
    wide_line();
    driver.frames(3);
    const ImGuiWindow* area = output_area();
    ASSERT_TRUE(area);
    const auto log = [&] { return driver.find("interactive_console_output")->rect; };
    EXPECT_TRUE(area->ScrollbarX) << "a horizontal scroll bar";
    EXPECT_GT(log().width(), area->Size.x + 1000.0f) << "as wide as the wide line";
    EXPECT_NEAR(log().max_y, area->InnerRect.Max.y, 1.0f) << "its end in view, above the scroll bar";

    const float lines_start = log().min_x;
    const auto scroll_sideways = [&] {
        driver.scroll_wheel(lines_start + 100.0f, area->InnerRect.Max.y - 50.0f, -5.0f, {.shift = true});
        ASSERT_LT(log().min_x, lines_start - 50.0f) << "Shift and the wheel scroll it sideways";
    };
    const struct {
        const char* what;
        std::function<void()> change;
        bool fills_the_area;
    } changes[] = {
        {"new output", [&] { add_lines(100, 200); }, true},
        {"Clear", [&] { driver.click("Clear"); }, false},
        {"a new command",
         [&] {
             start("child");
             wait_for_log("[Process finished with exit code 0]");
         },
         true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        add_lines(0, 100);
        wide_line();
        driver.frames(2);
        scroll_sideways();
        c.change();
        driver.frames(2);
        if (c.fills_the_area) EXPECT_NEAR(log().max_y, area->InnerRect.Max.y, 1.0f) << "still stuck to its end";
        EXPECT_EQ(log().min_x, lines_start) << "the new lines in view";
    }

    add_lines(0, 100);
    wide_line();
    driver.frames(2);
    scroll_sideways();
    const float looked_at = log().min_x;
    driver.frames(3);
    EXPECT_EQ(log().min_x, looked_at) << "scrolled sideways after the output came, it stays";
}

TEST_F(ConsoleViewTest, ASilentChildCostsNoFramesAndWhatItPrintsWakesTheWindowForItsFrame) {
    tools.on_any("echoer").echo_stdin("got: ");
    start("echoer");
    type_into("console_input", "hello");
    driver.frames(3);
    EXPECT_FALSE(driver.repaint_request()) << "a child that prints nothing asks for no frames";

    driver.press_enter();
    const bool shown = eventually([&] {
        frame_when_due();
        return state.output_log.contains("got: hello\n");
    });
    ASSERT_TRUE(shown) << "drawn only on wake-ups and requests, the output never came: " << state.output_log;
    // The frame that took the line may ask for one more, in which the log scrolls to it (the line can
    // also have come during the frames that took the key, which drew that one already); then none.
    for (int frame = 0; frame < 2 && driver.repaint_request(); ++frame) driver.frame();
    EXPECT_FALSE(driver.repaint_request()) << "then it asks for no frames";
}

TEST_F(ConsoleViewTest, AChildWhoseOwnChildKeepsTheOutputOpenIsFinishedOnFramesItAsksFor) {
    tools.on_any("child").start("holder").exit(7);
    tools.on_any("holder").record_process_id().hang();
    start("child");
    const bool finished = eventually([&] {
        frame_when_due();
        return !state.console_process;
    });
    ASSERT_TRUE(finished) << "its exit and the end of the wait after it came on no frame";
    EXPECT_TRUE(state.output_log.ends_with("[Process finished with exit code 7]\n")) << state.output_log;
    ASSERT_TRUE(eventually([&] { return !tools.process_ids("holder").empty(); }));
    for (const std::uint64_t holder : tools.process_ids("holder")) end_process(holder);
}

TEST_F(ConsoleViewTest, BrowseStartsInTheTrimmedFolderWhenItExistsElseInTheCurrentOne) {
    ScriptedPicker picker(std::nullopt);
    const std::string folder = tools.folder().string();
    const struct {
        std::string console_dir;
        std::optional<std::string> start;
    } cases[] = {
        {" \t" + folder + "\u2003", folder},
        {folder + "/no-such-folder", current_folder_text()},
        {"", current_folder_text()},
    };
    for (const auto& c : cases) {
        state.console_dir = c.console_dir;
        driver.click("Browse...");
        EXPECT_EQ(picker.start_folders.back(), c.start) << "for \"" << c.console_dir << "\"";
        EXPECT_EQ(state.console_dir, c.console_dir) << "cancelled: nothing changes";
    }
    EXPECT_EQ(state.output_log, "");
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(ConsoleViewTest, ChosenFolderIsLoadedThenReported) {
    for (const std::string& name : {std::string("project"), unicode_folder_name}) {
        SCOPED_TRACE(name);
        const std::filesystem::path project = tools.folder() / path_from_utf8(name);
        std::filesystem::create_directory(project);
        const std::string chosen = utf8_from_path(project);
        ScriptedPicker picker(chosen);
        tools.on("cargo", kMetadataArguments).out(R"({"packages":[{"name":"app"},{"name":"helper"}]})");
        state.output_log.clear();
        driver.click("Browse...");
        EXPECT_EQ(state.console_dir, chosen);
        EXPECT_EQ(state.workspace_packages, (Names{"app", "helper"}));
        EXPECT_EQ(state.selected_package, "app");
        EXPECT_EQ(state.output_log, "\nWorkspace packages found: 2\n\nProject folder selected:\n" + chosen + "\n");
        ASSERT_FALSE(tools.calls_with_folders().empty());
        EXPECT_EQ(tools.calls_with_folders().back().folder, project) << "loaded in the chosen folder";

        tools.on("cargo", kMetadataArguments).err("error: could not find `Cargo.toml`\n").exit(101);
        state.output_log.clear();
        driver.click("Browse...");
        EXPECT_EQ(picker.start_folders.back(), chosen) << "the next pick opens in the chosen folder";
        EXPECT_TRUE(state.workspace_packages.empty());
        EXPECT_FALSE(state.selected_package);
        EXPECT_TRUE(state.output_log.starts_with("\nERROR: error: could not find `Cargo.toml`\n")) << state.output_log;
        EXPECT_TRUE(state.output_log.ends_with("\nProject folder selected:\n" + chosen + "\n")) << state.output_log;
    }
}

TEST_F(ConsoleViewTest, UndoAfterClearTakesNothingBack) {
    for (int i = 0; i < 40; ++i) state.output_log += "line " + std::to_string(i) + "\n";
    driver.frames(3);
    click_log(100.0f);
    driver.type("<typed>");
    driver.click("Clear");
    ASSERT_EQ(state.output_log, "");
    click_log(100.0f);
    driver.press_shortcut(UiDriver::Shortcut::Undo);
    driver.press_shortcut(UiDriver::Shortcut::Redo);
    driver.type("new");
    EXPECT_EQ(state.output_log, "new") << "the field is being edited, with nothing taken back";
}

TEST_F(ConsoleViewTest, MetadataThatIsNotUtf8IsReportedInALogThatCanBeEdited) {
    tools.on("cargo", kMetadataArguments).raw_out("{\"packages\": [{\"name\": \"caf\xBC\"}]}");
    driver.click("Load");
    EXPECT_TRUE(state.output_log.ends_with("last read: '\"caf\uFFFD'\n")) << state.output_log;
    click_log(100.0f);
    driver.press_shortcut(UiDriver::Shortcut::SelectAll);
    driver.press_backspace();
    EXPECT_EQ(state.output_log, "");
}
