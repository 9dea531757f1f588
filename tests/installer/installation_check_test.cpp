#include "installer/installation_check.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "support/fake_tools.h"

TEST(CheckRustInstallation, RecordsTheSentenceForWhatTheProbesFind) {
    const struct {
        bool rustup, rustc, cargo;
        const char* toolchain_list;
        const char* sentence;
        bool toolchain_installed;
    } cases[] = {
        {false, true, true, nullptr, "Rustup is not installed.", false},
        {true, true, true, " \n\n", "Rustup is installed, but no Rust toolchain is installed.", false},
        {true, true, false, "stable-x86_64-unknown-linux-gnu (default)\n", "Rust installation is incomplete.", true},
        {true, true, true, "stable-x86_64-unknown-linux-gnu (default)\n", "Rust is installed correctly.", true},
    };
    for (const auto& c : cases) {
        FakeTools tools;
        if (c.rustup) {
            tools.on("rustup", {"--version"}).out("rustup 1.28.1\n");
            tools.on("rustup", {"toolchain", "list"}).out(c.toolchain_list);
        }
        if (c.rustc) tools.on("rustc", {"--version"}).out("rustc 1.86.0\n");
        if (c.cargo) tools.on("cargo", {"--version"}).out("cargo 1.86.0\n");
        AppState state;
        check_rust_installation(state);
        ASSERT_TRUE(state.installation_status.has_value());
        EXPECT_EQ(state.installation_status->rustup_installed, c.rustup);
        EXPECT_EQ(state.installation_status->rustc_installed, c.rustc);
        EXPECT_EQ(state.installation_status->cargo_installed, c.cargo);
        EXPECT_EQ(state.installation_status->toolchain_installed, c.toolchain_installed);
        EXPECT_EQ(state.command_result, c.sentence);
        if (!c.rustup) {
            EXPECT_EQ(tools.calls(), (std::vector<std::string>{"rustc --version", "cargo --version"}))
                << "without rustup no toolchain list is asked for";
        }
    }
}

TEST(CheckInstallation, AHungToolEndsTheCheckAtItsBudget) {
    FakeTools tools;
    tools.on("rustup", {"--version"}).hang();
    tools.on("rustup", {"toolchain", "list"}).out("stable-x86_64-unknown-linux-gnu (default)\n");
    tools.on("rustc", {"--version"}).out("rustc 1.86.0\n");
    tools.on("cargo", {"--version"}).out("cargo 1.86.0\n");

    const InstallationStatus status = check_installation(std::chrono::seconds(1));

    // Nothing starts once the budget is used up; a fake slow to start may not have noted its call.
    const auto calls = tools.calls();
    EXPECT_TRUE(calls.empty() || calls == std::vector<std::string>{"rustup --version"})
        << testing::PrintToString(calls);
    EXPECT_FALSE(status.rustup_installed);
    EXPECT_FALSE(status.rustc_installed);
    EXPECT_FALSE(status.cargo_installed);
    EXPECT_FALSE(status.toolchain_installed);
}
