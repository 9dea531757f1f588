/*
 * Tests load_workspace_packages, which runs cargo metadata in the state's console folder and
 * replaces the workspace package list, the selected package and part of the output log. One test
 * drives a real cargo on a small two-member workspace. The fixture tests script a fake cargo
 * through FakeTools to feed chosen JSON or failures. On success the first name becomes the
 * selection and the log gains a count line. On failure the list and selection are emptied and the
 * log gains an ERROR line.
 */
#include "console/workspace_packages.h"


#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "support/fake_tools.h"
#include "support/real_tools.h"
#include "support/scoped_variable.h"
#include "support/system_error_texts.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

TEST(WorkspacePackagesRealCargoTest, ListsTheMembersOfALocalWorkspace) {
    // The test needs a real cargo; without one it is skipped rather than failed.
    if (!real_tool_available("cargo")) GTEST_SKIP() << "no cargo on PATH";
    TempFolder workspace;
    write_file(workspace.path() / "Cargo.toml", "[workspace]\nmembers = [\"app\", \"util\"]\nresolver = \"2\"\n");
    write_file(workspace.path() / "app/Cargo.toml",
               "[package]\nname = \"app\"\nversion = \"0.1.0\"\nedition = \"2021\"\n\n"
               "[dependencies]\nutil = { path = \"../util\" }\n");
    write_file(workspace.path() / "app/src/main.rs", "fn main() {}\n");
    write_file(workspace.path() / "util/Cargo.toml",
               "[package]\nname = \"util\"\nversion = \"0.1.0\"\nedition = \"2021\"\n");
    write_file(workspace.path() / "util/src/lib.rs", "");
    // Path dependencies only, so cargo has no reason to go online; this makes sure it does not.
    AppState state;
    // The spaces around the folder show that the loader trims the console folder before running
    // cargo.
    state.console_dir = " " + workspace.path().string() + " ";
    {
        // The variable is scoped to this block, so it is set only while cargo runs.
        const ScopedVariable offline("CARGO_NET_OFFLINE", "true");
        load_workspace_packages(state);
    }

    // Names keep the order cargo reports them in, and the first, app, becomes the selection.
    EXPECT_EQ(state.workspace_packages, (std::vector<std::string>{"app", "util"}));
    EXPECT_EQ(state.selected_package, "app");
    EXPECT_EQ(state.output_log, "\nWorkspace packages found: 2\n");
}

// Every test starts with the fake tools folder as the console folder and a stale "old" list and
// selection, so each check shows what a load replaced.
class WorkspacePackagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.console_dir = tools.folder().string();
        state.workspace_packages = {"old"};
        state.selected_package = "old";
    }

    // Scripts the fake cargo's answer for exactly the arguments the loader passes; tests chain
    // out, err, raw_out or exit onto it.
    FakeBehaviour metadata() { return tools.on("cargo", {"metadata", "--no-deps", "--format-version", "1"}); }

    FakeTools tools;
    AppState state;
};

struct MetadataCase {
    std::string json;
    std::vector<std::string> names;
};

TEST_F(WorkspacePackagesTest, TakesTheStringNameOfEachPackage) {
    // Only string "name" fields of objects in a top-level "packages" array count. A numeric name,
    // a bare number and an object without a name are dropped. A "packages" object, a missing key
    // or a top-level array all give no packages.
    const MetadataCase cases[] = {
        {R"({"packages": [{"name": "a"}, {"name": 3}, 5, {"id": "x"}, {"name": "b"}], "version": 1})", {"a", "b"}},
        {R"({"packages": []})", {}},
        {R"({"packages": {"name": "a"}})", {}},
        {R"({"workspace_members": []})", {}},
        {R"(["packages"])", {}},
    };
    for (const auto& [json, names] : cases) {
        metadata().out(json);
        // The log is cleared so that each case's count line is compared alone.
        state.output_log.clear();
        load_workspace_packages(state);
        EXPECT_EQ(state.workspace_packages, names) << json;
        // An empty result leaves no selection; otherwise the first name is selected, "a" in the
        // first case.
        EXPECT_EQ(state.selected_package, names.empty() ? std::nullopt : std::optional(names.front())) << json;
        EXPECT_EQ(state.output_log, "\nWorkspace packages found: " + std::to_string(names.size()) + "\n");
    }
    // The last cargo call ran in the fake tools folder that SetUp made the console folder.
    EXPECT_EQ(tools.calls_with_folders().back().folder, tools.folder());
}

TEST_F(WorkspacePackagesTest, AFailedLoadReportsWhyAndLeavesNoPackage) {
    // Restores the stale values before each load, so every case proves a failure clears them;
    // expected_start is only a prefix because some messages run on.
    const auto check = [&](const std::string& expected_start, const std::string& what) {
        state.output_log.clear();
        state.workspace_packages = {"old"};
        state.selected_package = "old";
        load_workspace_packages(state);
        EXPECT_TRUE(state.output_log.starts_with(expected_start)) << what << ": " << state.output_log;
        EXPECT_EQ(state.workspace_packages, std::vector<std::string>{}) << what;
        EXPECT_EQ(state.selected_package, std::nullopt) << what;
    };

    // Cargo's stderr becomes the error text; the byte 0xFF is not UTF-8, so the log shows the
    // replacement character instead.
    metadata().err("error: could not find `Cargo.toml`\n  \xFF").exit(101);
    check("\nERROR: error: could not find `Cargo.toml`\n  \xEF\xBF\xBD\n", "cargo fails");
    metadata().out("not json");
    check("\nERROR: Invalid Cargo metadata: [json.exception.parse_error", "not JSON");
    // raw_out passes the bytes unchanged, so the JSON holds a byte that is not valid UTF-8 and
    // parsing fails.
    metadata().raw_out("{\"packages\": [{\"name\": \"caf\xBC\"}]}");
    check("\nERROR: Invalid Cargo metadata: [json.exception.parse_error", "not UTF-8");
    // The parser's message quotes what it last read, and the bad byte reaches the log as U+FFFD.
    EXPECT_TRUE(state.output_log.ends_with("last read: '\"caf\uFFFD'\n")) << "the log holds UTF-8 only";
    state.console_dir = tools.folder().string() + "/missing";
    // Cargo cannot start in a folder that does not exist, and the system's own text for that
    // follows the prefix.
    check("\nERROR: Cargo metadata failed: " + missing_working_folder_text() + "\n", "missing folder");
    // A fresh FakeTools with nothing scripted leaves no cargo to find.
    FakeTools no_cargo;
    state.console_dir = no_cargo.folder().string();
    check("\nERROR: Cargo metadata failed: program not found\n", "no cargo");
    // A folder of only spaces trims to nothing; the load writes no log line but still clears the
    // list and selection.
    state.console_dir = "  ";
    check("", "blank folder");
    EXPECT_EQ(state.output_log, "");
}

}  // namespace
