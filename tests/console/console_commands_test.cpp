#include "console/console_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "console/console_frames.h"
#include "platform/utf8_path.h"
#include "support/fake_tools.h"
#include "support/system_error_texts.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace {

class ConsoleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tools.on_any("cargo").exit(0);
        state.console_dir = folder;
        state.selected_console_target = "x86_64-pc-windows-msvc";
    }

    FakeTools tools;
    AppState state;
    const std::string folder = utf8_from_path(tools.folder());
};

struct CargoCase {
    std::string name;
    std::optional<std::string> package;
    std::string call;
};

TEST_F(ConsoleCommandsTest, EachCargoCommandGetsItsArguments) {
    const CargoCase cases[] = {
        {"run", std::nullopt, "cargo run --target x86_64-pc-windows-msvc"},
        {"build", std::nullopt, "cargo build --release --target x86_64-pc-windows-msvc"},
        {"check", std::nullopt, "cargo check --target x86_64-pc-windows-msvc"},
        {"test", std::nullopt, "cargo test --target x86_64-pc-windows-msvc"},
        {"clippy", std::nullopt, "cargo clippy --target x86_64-pc-windows-msvc"},
        {"fmt", std::nullopt, "cargo fmt"},
        {"clean", std::nullopt, "cargo clean"},
        {"run", "app", "cargo run --target x86_64-pc-windows-msvc -p app"},
        {"build", "app", "cargo build --release --target x86_64-pc-windows-msvc -p app"},
        {"check", "app", "cargo check --target x86_64-pc-windows-msvc -p app"},
        {"test", "app", "cargo test --target x86_64-pc-windows-msvc -p app"},
        {"clippy", "app", "cargo clippy --target x86_64-pc-windows-msvc -p app"},
        {"fmt", "app", "cargo fmt -p app"},
        {"clean", "app", "cargo clean -p app"},
    };
    for (const auto& [name, package, call] : cases) {
        state.selected_package = package;
        run_cargo_command(state, name);
        EXPECT_EQ(state.running_command, call);
        poll_until_ended(state);
        ASSERT_FALSE(tools.calls().empty());
        EXPECT_EQ(tools.calls().back(), call);
        EXPECT_EQ(tools.calls_with_folders().back().folder, tools.folder());
    }
}

TEST_F(ConsoleCommandsTest, AStartEchoesTheTrimmedFolderAndTheLabelBeforeAnEmptyLineAndRunsThere) {
    const TempFolder unicode_folder("tolvane-" + unicode_folder_name);
    for (const std::filesystem::path& working_folder : {tools.folder(), unicode_folder.path()}) {
        const std::string text = utf8_from_path(working_folder);
        state.output_log.clear();
        state.console_dir = "  " + text + "\t";
        run_cargo_command(state, "build");
        EXPECT_EQ(state.output_log, "\n" + text + "> cargo build --release --target x86_64-pc-windows-msvc\n\n");
        EXPECT_TRUE(state.console_process) << text;
        poll_until_ended(state);
        ASSERT_FALSE(tools.calls_with_folders().empty());
        EXPECT_EQ(tools.calls_with_folders().back().folder, working_folder);
    }
}

TEST_F(ConsoleCommandsTest, ACargoCommandNeedsATargetAndAProjectFolder) {
    state.selected_console_target.reset();
    for (const std::string name : {"fmt", "build"}) {
        run_cargo_command(state, name);
        EXPECT_EQ(state.output_log, "ERROR: No Rust target selected.\n");
        state.output_log.clear();
    }
    state.selected_console_target = "x86_64-unknown-linux-gnu";
    state.console_dir = " \t ";
    run_cargo_command(state, "check");
    EXPECT_EQ(state.output_log, "ERROR: Project folder is empty.\n");
    EXPECT_FALSE(state.console_process);
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(ConsoleCommandsTest, NoCommandStartsWhileAChildRuns) {
    tools.on_any("cargo").hang();
    run_cargo_command(state, "run");
    ASSERT_TRUE(state.console_process);
    const std::string log = state.output_log;
    run_cargo_command(state, "test");
    state.console_command = "cargo doc";
    run_command_line(state);
    EXPECT_EQ(state.console_command, "") << "a line typed while a child runs is discarded";
    EXPECT_EQ(state.output_log, log);
    EXPECT_EQ(state.running_command, "cargo run --target x86_64-pc-windows-msvc");
    stop_console_process(state);
}

struct LineCase {
    std::string line;
    std::string program;
    std::vector<std::string> arguments;
};

TEST_F(ConsoleCommandsTest, ACommandLineIsSplitAtWhiteSpaceWithoutQuoting) {
    tools.on_any("tool").exit(0);
    const LineCase cases[] = {
        {"  cargo   test  ", "cargo", {"test"}},
        {"cargo\ttest\xE3\x80\x80--all\n", "cargo", {"test", "--all"}},
        {"tool \"a b\" 'c'", "tool", {"\"a", "b\"", "'c'"}},
        {"tool", "tool", {}},
    };
    for (const auto& [line, program, arguments] : cases) {
        state.output_log.clear();
        state.console_command = line;
        run_command_line(state);
        EXPECT_EQ(state.console_command, "");
        EXPECT_EQ(state.running_command, program) << "the label is the program word alone";
        EXPECT_EQ(state.output_log, "\n" + folder + "> " + program + "\n\n");
        poll_until_ended(state);
        const auto call = tools.calls_with_folders().back();
        EXPECT_EQ(call.tool, program);
        EXPECT_EQ(call.arguments, arguments) << "line " << ::testing::PrintToString(line);
    }
}

TEST_F(ConsoleCommandsTest, ABlankCommandLineDoesNothingAndStaysInTheField) {
    state.console_command = "   ";
    run_command_line(state);
    EXPECT_EQ(state.console_command, "   ");
    EXPECT_EQ(state.output_log, "");
}

TEST_F(ConsoleCommandsTest, ACommandLineNeedsAProjectFolderAndIsEmptiedAnyway) {
    state.console_dir = "";
    state.console_command = "cargo test";
    run_command_line(state);
    EXPECT_EQ(state.output_log, "ERROR: Project folder is empty.\n");
    EXPECT_EQ(state.console_command, "");
    EXPECT_FALSE(state.console_process);
}

TEST_F(ConsoleCommandsTest, AStartThatFailsIsReportedWithTheLabel) {
    state.console_command = "no-such-program --flag";
    run_command_line(state);
    EXPECT_EQ(state.output_log, "ERROR starting 'no-such-program': program not found\n");

    state.output_log.clear();
    state.console_dir = folder + "/missing";
    run_cargo_command(state, "build");
    EXPECT_EQ(state.output_log,
              "ERROR starting 'cargo build --release --target x86_64-pc-windows-msvc': " +
                  missing_working_folder_text() + "\n");
    EXPECT_FALSE(state.console_process);
    EXPECT_EQ(state.running_command, "");
}

TEST_F(ConsoleCommandsTest, InputIsSentOnlyWhenThereIsSomeAndAChildRuns) {
    state.console_input = "hello";
    send_console_input(state);
    EXPECT_EQ(state.console_input, "hello") << "no child";

    tools.on_any("cargo").echo_stdin("");
    run_cargo_command(state, "run");
    state.output_log.clear();
    state.console_input = "";
    send_console_input(state);
    state.console_input = "hello";
    send_console_input(state);
    EXPECT_EQ(state.console_input, "");
    ASSERT_TRUE(poll_until(state, [&] { return state.output_log == "hello\n"; })) << state.output_log;
    stop_console_process(state);
}

}  // namespace
