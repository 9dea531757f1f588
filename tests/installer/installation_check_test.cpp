/*
 * Drives the Rust installation probes against fake rustup, rustc and cargo commands registered on
 * a FakeTools, which answer only the command lines set up with on(). The first test checks the
 * status flags and the summary sentence that check_rust_installation stores in AppState. The
 * second makes one probe hang and expects check_installation, given a time budget, to report only
 * that tool as missing.
 */
#include "installer/installation_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "support/fake_tools.h"

// A null toolchain_list is never used, because the list is registered only when rustup is. Output
// of only blanks and newlines counts as no toolchain, and a toolchain with cargo missing gives the
// incomplete sentence.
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
            auto calls = tools.calls();
            // Sorting makes the comparison independent of the order in which the probes ran.
            std::ranges::sort(calls);
            EXPECT_EQ(calls, (std::vector<std::string>{"cargo --version", "rustc --version"}))
                << "without rustup no toolchain list is asked for";
        }
    }
}

TEST(CheckInstallation, AToolThatHangsCountsAsMissingAloneAndEndsTheCheckAtItsBudget) {
    const struct {
        std::vector<std::string> hung;
        // Fields left out of found compare against the type's defaults; a hung rustup --version
        // still leaves rustc and cargo found.
        InstallationStatus found;
    } cases[] = {
        {{"rustup", "--version"}, {.rustup_installed = false, .rustc_installed = true, .cargo_installed = true}},
        {{"rustc", "--version"},
         {.rustup_installed = true, .rustc_installed = false, .cargo_installed = true, .toolchain_installed = true}},
        {{"rustup", "toolchain", "list"},
         {.rustup_installed = true, .rustc_installed = true, .cargo_installed = true, .toolchain_installed = false}},
    };
    for (const auto& c : cases) {
        FakeTools tools;
        tools.on("rustup", {"--version"}).out("rustup 1.28.1\n");
        tools.on("rustup", {"toolchain", "list"}).out("stable-x86_64-unknown-linux-gnu (default)\n");
        tools.on("rustc", {"--version"}).out("rustc 1.86.0\n");
        tools.on("cargo", {"--version"}).out("cargo 1.86.0\n");
        // Splits c.hung into the program in front() and its remaining words as arguments, and
        // marks that command as one that hangs.
        tools.on(c.hung.front(), {c.hung.begin() + 1, c.hung.end()}).hang();

        // Long enough for the others to answer on a busy machine under wine.
        const InstallationStatus status = check_installation(std::chrono::seconds(10));

        // Prints the hung command line so that a failing expectation names its case.
        const std::string hung = testing::PrintToString(c.hung);
        EXPECT_EQ(status.rustup_installed, c.found.rustup_installed) << hung;
        EXPECT_EQ(status.rustc_installed, c.found.rustc_installed) << hung;
        EXPECT_EQ(status.cargo_installed, c.found.cargo_installed) << hung;
        EXPECT_EQ(status.toolchain_installed, c.found.toolchain_installed) << hung;
    }
}
