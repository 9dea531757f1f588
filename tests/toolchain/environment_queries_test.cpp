#include "toolchain/environment_queries.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app_state.h"
#include "app/operations.h"
#include "support/fake_tools.h"
#include "support/scoped_variable.h"

namespace {


void script_a_working_installation(FakeTools& tools) {
    tools.on("rustup", {"show"})
        .out("Default host: x86_64-unknown-linux-gnu\n"
             "rustup home:  /home/dev/.rustup\n\n"
             "active toolchain\n----------------\n"
             "name: stable-x86_64-unknown-linux-gnu\n");
    tools.on("rustup", {"--version"}).out("rustup 1.28.1 (f9edccde0 2025-03-05)\n");
    tools.on("rustc", {"--version"}).out("rustc 1.86.0 (05f9846f8 2025-03-31)\n");
    tools.on("cargo", {"--version"}).out("cargo 1.86.0 (adf9b6ad1 2025-02-28)\n");
    tools.on("rustup", {"target", "list", "--installed"}).out("wasm32-unknown-unknown\nx86_64-unknown-linux-gnu\n");
    tools.on("rustup", {"toolchain", "list"})
        .out("stable-x86_64-unknown-linux-gnu (active, default)\nnightly-x86_64-unknown-linux-gnu\n");
    tools.on("rustup", {"component", "list"})
        .out("cargo-x86_64-unknown-linux-gnu (installed)\nclippy-x86_64-unknown-linux-gnu\n");
    tools.on("cargo", {"install", "--list"}).out("ripgrep v14.1.0:\n    rg\n");
}

}  // namespace

TEST(EnvironmentQueries, ARefreshRunsTheNineToolsInOrderAndFillsTheState) {
    FakeTools tools;
    script_a_working_installation(tools);
    ScopedVariable home("RUSTUP_HOME", "/opt/rustup");
    AppState state;
    refresh_environment(state);

    EXPECT_EQ(tools.calls(), (std::vector<std::string>{
                                 "rustup show",
                                 "rustc --version",
                                 "cargo --version",
                                 "rustup --version",
                                 "rustup target list --installed",
                                 "rustup toolchain list",
                                 "rustup target list --installed",
                                 "rustup component list",
                                 "cargo install --list",
                             }));
    EXPECT_EQ(state.environment.rustc_version, "rustc 1.86.0 (05f9846f8 2025-03-31)");
    EXPECT_EQ(state.environment.cargo_version, "cargo 1.86.0 (adf9b6ad1 2025-02-28)");
    EXPECT_EQ(state.environment.rustup_version, "rustup 1.28.1 (f9edccde0 2025-03-05)");
    EXPECT_EQ(state.environment.default_host, "x86_64-unknown-linux-gnu");
    EXPECT_EQ(state.environment.active_toolchain, "stable-x86_64-unknown-linux-gnu");
    EXPECT_EQ(state.environment.rustup_home, "/opt/rustup");
    EXPECT_EQ(state.environment.installed_targets.size(), 2u);
    EXPECT_EQ(state.installed_targets, state.environment.installed_targets);
    ASSERT_EQ(state.toolchains.size(), 2u);
    EXPECT_TRUE(state.toolchains[0].is_default);
    ASSERT_EQ(state.components.size(), 2u);
    EXPECT_TRUE(state.components[0].installed);
    EXPECT_EQ(state.cargo_tools, std::vector<std::string>{"ripgrep"});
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
    EXPECT_EQ(query_environment_info(budget).rustup_home, "");
}

TEST(EnvironmentQueries, AHungToolHoldsARefreshForItsBudgetOnceAndItsFieldsNameTheTimeOut) {
    FakeTools tools;
    script_a_working_installation(tools);
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"show"}, {"--version"},
                                                     {"target", "list", "--installed"}, {"toolchain", "list"},
                                                     {"component", "list"}}) {
        tools.on("rustup", arguments).hang();
    }
    AppState state;
    refresh_environment(state, std::chrono::seconds(1));

    // Once the budget is used up nothing else starts. A fake that is slow to start may be ended before
    // it could note its call.
    const auto calls = tools.calls();
    EXPECT_TRUE(calls.empty() || calls == std::vector<std::string>{"rustup show"}) << testing::PrintToString(calls);
    EXPECT_EQ(state.environment.rustup_version, "ERROR: timed out after 1 s");
    EXPECT_EQ(state.environment.rustc_version, "ERROR: timed out after 1 s");
    EXPECT_EQ(state.environment.default_host, "");
    EXPECT_TRUE(state.toolchains.empty());
    EXPECT_TRUE(state.installed_targets.empty());
    EXPECT_TRUE(state.components.empty());
}
