#include "toolchain/environment_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/operations.h"
#include "support/fake_tools.h"
#include "support/scoped_variable.h"

namespace {

// Long enough for the runs that do answer to end on a busy machine, under wine too, where with the
// whole suite running a fake took seconds to answer; and for the hung ones to have started: under wine,
// a child ended while still starting up can leave its console half-made.
constexpr std::chrono::seconds kHungToolBudget(10);

// One run of a refresh and what a working installation answers.
struct ScriptedRun {
    std::string tool;
    std::vector<std::string> arguments;
    std::string output;
};

const std::vector<ScriptedRun> kWorkingRuns = {
    {"rustup", {"show"},
     "Default host: x86_64-unknown-linux-gnu\n"
     "rustup home:  /home/dev/.rustup\n\n"
     "active toolchain\n----------------\n"
     "name: stable-x86_64-unknown-linux-gnu\n"},
    {"rustc", {"--version"}, "rustc 1.86.0 (05f9846f8 2025-03-31)\n"},
    {"cargo", {"--version"}, "cargo 1.86.0 (adf9b6ad1 2025-02-28)\n"},
    {"rustup", {"--version"}, "rustup 1.28.1 (f9edccde0 2025-03-05)\n"},
    {"rustup", {"target", "list", "--installed"}, "wasm32-unknown-unknown\nx86_64-unknown-linux-gnu\n"},
    {"rustup", {"toolchain", "list"}, "stable-x86_64-unknown-linux-gnu (active, default)\nnightly-x86_64-unknown-linux-gnu\n"},
    {"rustup", {"component", "list"}, "cargo-x86_64-unknown-linux-gnu (installed)\nclippy-x86_64-unknown-linux-gnu\n"},
    {"cargo", {"install", "--list"}, "ripgrep v14.1.0:\n    rg\n"},
};

std::string call_text(const ScriptedRun& run) {
    std::string text = run.tool;
    for (const std::string& argument : run.arguments) text += ' ' + argument;
    return text;
}

// Each run sleeps for its delay in milliseconds (none when there are fewer delays) before it answers.
void script_a_working_installation(FakeTools& tools, const std::vector<int>& delays = {}) {
    for (std::size_t index = 0; index < kWorkingRuns.size(); ++index) {
        const ScriptedRun& run = kWorkingRuns[index];
        tools.on(run.tool, run.arguments).sleep_ms(index < delays.size() ? delays[index] : 0).out(run.output);
    }
}

std::vector<std::string> sorted_calls(const FakeTools& tools) {
    auto calls = tools.calls();
    std::ranges::sort(calls);
    return calls;
}

// Every run of a refresh asked once, in any order.
std::vector<std::string> every_call_once() {
    std::vector<std::string> calls;
    for (const ScriptedRun& run : kWorkingRuns) calls.push_back(call_text(run));
    std::ranges::sort(calls);
    return calls;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
    return text;
}

// Every field a refresh fills, by name and as text, so a difference names the field.
std::map<std::string, std::string> refreshed_fields(const AppState& state) {
    std::vector<std::string> toolchains;
    for (const ToolchainEntry& entry : state.toolchains) {
        toolchains.push_back(entry.name + (entry.is_active ? " active" : "") + (entry.is_default ? " default" : ""));
    }
    std::vector<std::string> components;
    for (const ComponentEntry& entry : state.components) {
        components.push_back(entry.name + (entry.installed ? " installed" : ""));
    }
    return {
        {"environment.rustc_version", state.environment.rustc_version},
        {"environment.cargo_version", state.environment.cargo_version},
        {"environment.rustup_version", state.environment.rustup_version},
        {"environment.default_host", state.environment.default_host},
        {"environment.active_toolchain", state.environment.active_toolchain},
        {"environment.rustup_home", state.environment.rustup_home},
        {"environment.installed_targets", joined(state.environment.installed_targets)},
        {"installed_targets", joined(state.installed_targets)},
        {"toolchains", joined(toolchains)},
        {"components", joined(components)},
        {"cargo_tools", joined(state.cargo_tools)},
    };
}

// What script_a_working_installation gives, with RUSTUP_HOME at /opt/rustup.
std::map<std::string, std::string> working_fields() {
    return {
        {"environment.rustc_version", "rustc 1.86.0 (05f9846f8 2025-03-31)"},
        {"environment.cargo_version", "cargo 1.86.0 (adf9b6ad1 2025-02-28)"},
        {"environment.rustup_version", "rustup 1.28.1 (f9edccde0 2025-03-05)"},
        {"environment.default_host", "x86_64-unknown-linux-gnu"},
        {"environment.active_toolchain", "stable-x86_64-unknown-linux-gnu"},
        {"environment.rustup_home", "/opt/rustup"},
        {"environment.installed_targets", "wasm32-unknown-unknown; x86_64-unknown-linux-gnu"},
        {"installed_targets", "wasm32-unknown-unknown; x86_64-unknown-linux-gnu"},
        {"toolchains", "stable-x86_64-unknown-linux-gnu active default; nightly-x86_64-unknown-linux-gnu"},
        {"components", "cargo-x86_64-unknown-linux-gnu installed; clippy-x86_64-unknown-linux-gnu"},
        {"cargo_tools", "ripgrep"},
    };
}

// The working fields with some replaced.
std::map<std::string, std::string> working_fields_but(const std::map<std::string, std::string>& changed) {
    auto fields = working_fields();
    for (const auto& [name, value] : changed) fields.at(name) = value;
    return fields;
}

}  // namespace

TEST(EnvironmentQueries, ARefreshFillsEveryFieldAlikeInWhateverOrderItsRunsEnd) {
    // Delays in milliseconds, in the order of kWorkingRuns: each pair of runs ends both ways round.
    const std::vector<std::vector<int>> orders = {
        {0, 40, 80, 120, 160, 200, 240, 280},
        {280, 240, 200, 160, 120, 80, 40, 0},
        {160, 0, 200, 40, 240, 80, 280, 120},
        {120, 280, 80, 240, 40, 200, 0, 160},
    };
    ScopedVariable home("RUSTUP_HOME", "/opt/rustup");
    for (const auto& delays : orders) {
        FakeTools tools;
        script_a_working_installation(tools, delays);
        AppState state;
        refresh_environment(state);
        EXPECT_EQ(refreshed_fields(state), working_fields()) << testing::PrintToString(delays);
        EXPECT_EQ(sorted_calls(tools), every_call_once())
            << "the installed targets serve both lists from one run; " << testing::PrintToString(delays);
    }
}

TEST(EnvironmentQueries, AFailedRunFailsItsOwnFieldsAlone) {
    // "{}" in a changed field stands for the way's error.
    const struct {
        std::size_t failing_run;
        std::map<std::string, std::string> changed;
    } cases[] = {
        {0, {{"environment.default_host", ""}, {"environment.active_toolchain", ""}}},
        {1, {{"environment.rustc_version", "ERROR: {}"}}},
        {2, {{"environment.cargo_version", "ERROR: {}"}}},
        {3, {{"environment.rustup_version", "ERROR: {}"}}},
        {4, {{"environment.installed_targets", ""}, {"installed_targets", ""}}},
        {5, {{"toolchains", ""}}},
        {6, {{"components", ""}}},
        {7, {{"cargo_tools", ""}}},
    };
    const struct {
        const char* name;
        void (*script)(FakeBehaviour, const ScriptedRun&);
        const char* error;
    } ways[] = {
        // Its usual answer still comes, but with an error and a failing exit code.
        {"fails",
         [](FakeBehaviour run, const ScriptedRun& usual) { run.out(usual.output).err("error: broken\n").exit(1); },
         "error: broken"},
        // A wrapper looping on an error prints without end.
        {"prints without end", [](FakeBehaviour run, const ScriptedRun&) { run.flood("error: looping\n"); },
         "printed more than 8 MiB on standard output"},
    };
    ScopedVariable home("RUSTUP_HOME", "/opt/rustup");
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            FakeTools tools;
            script_a_working_installation(tools);
            const ScriptedRun& failing = kWorkingRuns[c.failing_run];
            way.script(tools.on(failing.tool, failing.arguments), failing);
            auto changed = c.changed;
            for (auto& [field, value] : changed) {
                if (value == "ERROR: {}") value = std::string("ERROR: ") + way.error;
            }
            AppState state;
            refresh_environment(state);
            EXPECT_EQ(refreshed_fields(state), working_fields_but(changed)) << call_text(failing) << " " << way.name;
            EXPECT_EQ(sorted_calls(tools), every_call_once()) << call_text(failing) << " " << way.name;
        }
    }
}

TEST(EnvironmentQueries, WithoutRustupTheVersionsShowTheErrorAndTheListsAreEmpty) {
    FakeTools tools;
    tools.on("rustc", {"--version"}).out("rustc 1.86.0\n");
    tools.on("cargo", {"--version"}).err("error: cargo is broken\n").exit(1);
    tools.on("cargo", {"install", "--list"}).out("ripgrep v14.1.0:\n").exit(101);
    ScopedVariable home("RUSTUP_HOME", nullptr);
    AppState state;
    refresh_environment(state);
    EXPECT_EQ(state.environment.rustup_version, "ERROR: program not found");
    EXPECT_EQ(state.environment.rustc_version, "rustc 1.86.0");
    EXPECT_EQ(state.environment.cargo_version, "ERROR: error: cargo is broken");
    EXPECT_EQ(state.environment.default_host, "");
    EXPECT_EQ(state.environment.active_toolchain, "");
    EXPECT_EQ(state.environment.rustup_home, "Default");
    EXPECT_TRUE(state.toolchains.empty());
    EXPECT_TRUE(state.installed_targets.empty());
    EXPECT_TRUE(state.components.empty());
    EXPECT_TRUE(state.cargo_tools.empty()) << "a failing listing gives no tools";
}

TEST(EnvironmentQueries, AnEmptyRustupHomeStaysEmpty) {
    FakeTools tools;
    ScopedVariable home("RUSTUP_HOME", "");
    RunBudget budget;
    const auto [info] = ask_together(budget, query_environment_info());
    EXPECT_EQ(info.rustup_home, "");
}

TEST(EnvironmentQueries, AHungToolHoldsARefreshForItsBudgetOnceAndItsFieldsNameTheTimeOut) {
    FakeTools tools;
    script_a_working_installation(tools);
    for (const ScriptedRun& run : kWorkingRuns) {
        if (run.tool == "rustup" || run.arguments == std::vector<std::string>{"install", "--list"}) {
            tools.on(run.tool, run.arguments).hang();
        }
    }
    ScopedVariable home("RUSTUP_HOME", "/opt/rustup");
    AppState state;
    refresh_environment(state, kHungToolBudget);

    // The runs that answer end beside the hung ones, which a run made after them would not.
    const std::string timed_out = "ERROR: timed out after 10 s";
    EXPECT_EQ(refreshed_fields(state), working_fields_but({
                                           {"environment.rustup_version", timed_out},
                                           {"environment.default_host", ""},
                                           {"environment.active_toolchain", ""},
                                           {"environment.installed_targets", ""},
                                           {"installed_targets", ""},
                                           {"toolchains", ""},
                                           {"components", ""},
                                           {"cargo_tools", ""},
                                       }));
    // Each run started once. A fake that is slow to start may be ended before it could note its call.
    const auto calls = sorted_calls(tools);
    const auto every_call = every_call_once();
    EXPECT_TRUE(std::ranges::includes(every_call, calls)) << testing::PrintToString(calls);
    EXPECT_TRUE(std::ranges::adjacent_find(calls) == calls.end()) << testing::PrintToString(calls);
}

TEST(EnvironmentQueries, RefreshesOnSeveralThreadsAtOnceEachFillTheirOwnState) {
    FakeTools tools;
    script_a_working_installation(tools, {30, 0, 30, 0, 30, 0, 30, 0});
    ScopedVariable home("RUSTUP_HOME", "/opt/rustup");
    // Two, not more: under wine on a busy machine, with two dozen fakes at once a reader was seen to get
    // a fake's output only after the exit grace.
    std::vector<AppState> states(2);
    {
        std::vector<std::jthread> refreshes;
        for (AppState& state : states) refreshes.emplace_back([&state] { refresh_environment(state); });
    }
    for (const AppState& state : states) EXPECT_EQ(refreshed_fields(state), working_fields());
    EXPECT_EQ(tools.calls().size(), states.size() * kWorkingRuns.size());
}
