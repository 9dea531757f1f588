#include "app/views/dashboard_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view_fixture.h"
#include "common/endpoints.h"

using ui::ItemKind;

namespace {

constexpr const char* kInstalled = "✓ INSTALLED";
constexpr const char* kNotInstalled = "✗ NOT INSTALLED";

class DashboardViewTest : public ViewFixture {
protected:
    DashboardViewTest() : ViewFixture(View::Dashboard) {}

    std::vector<std::string> status_rows() const {
        return {value_after("rustup:"), value_after("rustc:"), value_after("cargo:"), value_after("Toolchain:")};
    }
};

// What "Check Rust" finds on a machine: each tool runs or not, and what `rustup toolchain list` prints.
struct Machine {
    bool rustup = true;
    bool rustc = true;
    bool cargo = true;
    const char* toolchain_list = "stable-x86_64-unknown-linux-gnu (default)\n";
};

void install_machine(FakeTools& tools, const Machine& machine) {
    if (machine.rustup) {
        tools.on("rustup", {"--version"}).out("rustup 1.27.1 (54dd3d00f 2024-04-24)\n");
        tools.on("rustup", {"toolchain", "list"}).out(machine.toolchain_list);
    }
    if (machine.rustc) tools.on("rustc", {"--version"}).out("rustc 1.83.0 (90b35a623 2024-11-26)\n");
    tools.on("cargo", {"--version"}).exit(machine.cargo ? 0 : 1);
}

}  // namespace

TEST_F(DashboardViewTest, BeforeTheFirstCheckEveryButtonIsEnabledUnderTheThreeCards) {
    EXPECT_EQ(driver.labels(ItemKind::Heading),
              (std::vector<std::string>{"Tolvane", "Menu", "Dashboard", "Rust Installation", "Rust Information",
                                        "Installed Targets"}));
    EXPECT_TRUE(drawn("Rust installation status has not been checked."));
    EXPECT_FALSE(drawn("rustup:"));
    EXPECT_EQ(driver.labels(ItemKind::Button), (std::vector<std::string>{"Check Rust", "Install Rust", "Refresh"}));
    EXPECT_TRUE(enabled("Check Rust"));
    EXPECT_TRUE(enabled("Install Rust")) << "an absent status counts as incomplete";
    EXPECT_TRUE(enabled("Refresh"));
}

TEST_F(DashboardViewTest, CheckRustShowsWhatItFoundFromTheNextFrameOn) {
    const struct {
        const char* name;
        Machine machine;
        std::vector<std::string> rows;
        bool install_enabled;
        const char* sentence;
    } cases[] = {
        {"complete", {}, {kInstalled, kInstalled, kInstalled, kInstalled}, false, "Rust is installed correctly."},
        {"rustup missing",
         {.rustup = false},
         {kNotInstalled, kInstalled, kInstalled, kNotInstalled},
         true,
         "Rustup is not installed."},
        {"no toolchain",
         {.toolchain_list = " \n\n"},
         {kInstalled, kInstalled, kInstalled, kNotInstalled},
         true,
         "Rustup is installed, but no Rust toolchain is installed."},
        {"cargo failing",
         {.cargo = false},
         {kInstalled, kInstalled, kNotInstalled, kInstalled},
         true,
         "Rust installation is incomplete."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools machine;
        install_machine(machine, c.machine);
        state.installation_status.reset();
        driver.frame();

        driver.click("Check Rust");
        EXPECT_TRUE(drawn("Rust installation status has not been checked.")) << "the click's frame shows the old face";
        EXPECT_TRUE(enabled("Install Rust"));
        EXPECT_EQ(state.command_result, c.sentence);

        driver.frame();
        EXPECT_EQ(status_rows(), c.rows);
        EXPECT_EQ(enabled("Install Rust"), c.install_enabled);
    }
}

TEST_F(DashboardViewTest, CompleteCheckKeepsInstallRustDisabledUntilALaterCheckFindsAGap) {
    install_machine(tools, {});
    driver.click("Check Rust");
    driver.frame();
    ASSERT_FALSE(enabled("Install Rust"));

    driver.click("Refresh");
    driver.frame();
    EXPECT_FALSE(enabled("Install Rust")) << "after Refresh";

    auto [sender, receiver] = make_channel<OperationMessage>();
    state.operation_rx = std::move(receiver);
    state.busy = true;
    state.status = "rustup default stable";
    sender.send(Finished{{std::nullopt, 0, true}});
    driver.frames(2);
    ASSERT_FALSE(state.busy);
    EXPECT_FALSE(enabled("Install Rust")) << "after a finished operation";
    EXPECT_EQ(status_rows(), (std::vector<std::string>{kInstalled, kInstalled, kInstalled, kInstalled}));

    tools.on("cargo", {"--version"}).exit(101);
    driver.click("Check Rust");
    driver.frame();
    EXPECT_TRUE(enabled("Install Rust"));
    EXPECT_EQ(value_after("cargo:"), kNotInstalled);
}

TEST_F(DashboardViewTest, WhileBusyCheckInstallAndRefreshAreDisabled) {
    state.busy = true;
    state.status = "cargo install ripgrep";
    driver.frame();
    for (const char* button : {"Check Rust", "Install Rust", "Refresh"}) EXPECT_FALSE(enabled(button)) << button;

    driver.click("Check Rust");
    driver.click("Refresh");
    EXPECT_FALSE(state.installation_status.has_value());
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(DashboardViewTest, InstallRustStartsTheInstallerAndDisablesRefreshInTheSameFrame) {
    // A closed local port: the download fails at once, far from the real release server.
    const Endpoints public_endpoints = program_endpoints();
    set_program_endpoints(Endpoints{.release_server = "https://127.0.0.1:9"});

    driver.click("Install Rust");
    EXPECT_TRUE(state.busy);
    EXPECT_EQ(state.status, "Installing Rust");
    EXPECT_FALSE(enabled("Refresh")) << "drawn after the click, so already disabled";
    EXPECT_TRUE(enabled("Check Rust")) << "drawn before the click";

    finish_operation();
    set_program_endpoints(public_endpoints);
    EXPECT_TRUE(state.command_result.starts_with("ERROR: Failed to download rustup-init: ")) << state.command_result;
    EXPECT_FALSE(state.installation_status.has_value()) << "only Check Rust sets the status";
}

TEST_F(DashboardViewTest, RustInformationShowsTheEnvironmentTextsAsStored) {
    state.environment = {
        .rustc_version = "rustc 1.83.0 (90b35a623 2024-11-26)",
        .cargo_version = "ERROR: program not found",
        .rustup_version = "",
        .default_host = "x86_64-unknown-linux-gnu",
        .active_toolchain = "stable-x86_64-unknown-linux-gnu (default)",
        .rustup_home = "Default",
    };
    driver.frame();
    const struct {
        const char* caption;
        const char* value;
    } rows[] = {
        {"Rustc:", "rustc 1.83.0 (90b35a623 2024-11-26)"},
        {"Cargo:", "ERROR: program not found"},
        {"Rustup:", ""},
        {"Host:", "x86_64-unknown-linux-gnu"},
        {"Active Toolchain:", "stable-x86_64-unknown-linux-gnu (default)"},
        {"Rustup Home:", "Default"},
    };
    for (const auto& row : rows) EXPECT_EQ(value_after(row.caption), row.value) << row.caption;
}

TEST_F(DashboardViewTest, InstalledTargetsListTheEnvironmentsOwnTargetsInOrder) {
    state.installed_targets = {"not-the-dashboards-list"};
    driver.frame();
    EXPECT_TRUE(drawn("No targets found."));

    state.environment.installed_targets = {"x86_64-unknown-linux-gnu", "wasm32-unknown-unknown"};
    driver.frame();
    EXPECT_FALSE(drawn("No targets found."));
    EXPECT_EQ(labels_between("Installed Targets", "Refresh"),
              (std::vector<std::string>{"✓", "x86_64-unknown-linux-gnu", "✓", "wasm32-unknown-unknown"}));
}

TEST_F(DashboardViewTest, CardsKeepTheirMinimumHeightAndGrowWithManyTargets) {
    driver.set_display_size(1600.0f, 1000.0f);
    const auto refresh_top = [&](std::vector<std::string> targets) {
        state.environment.installed_targets = std::move(targets);
        driver.frames(2);
        return driver.find("Refresh")->rect.min_y;
    };
    const float without_targets = refresh_top({});
    EXPECT_EQ(refresh_top({"wasm32-unknown-unknown", "x86_64-pc-windows-gnu"}), without_targets);
    EXPECT_GT(refresh_top(std::vector<std::string>(30, "aarch64-unknown-linux-gnu")), without_targets + 200.0f);

    const float cards_top = driver.find("Rust Installation")->rect.min_y;
    const float second_card_top = driver.find("Rust Information")->rect.min_y;
    EXPECT_GE(second_card_top - cards_top, 180.0f + 2 * 6.0f + 15.0f) << "minimum content, margins and gap";
    EXPECT_LE(second_card_top - cards_top, 200.0f + 15.0f);
}

TEST_F(DashboardViewTest, InTheSmallestWindowTheCardsLeaveRefreshInViewAboveTheFooter) {
    state.environment.installed_targets = {"wasm32-unknown-unknown", "x86_64-pc-windows-gnu"};
    driver.frames(2);
    const ui::DrawnItem& footer_text = *driver.find("The Tolvane project");
    // The footer's text and the end of the central panel's content both keep an inner margin of 8.
    EXPECT_LE(driver.find("Refresh")->rect.max_y, footer_text.rect.min_y - 2 * 8.0f) << "no need to scroll to it";
    const float card_step = driver.find("Rust Information")->rect.min_y - driver.find("Rust Installation")->rect.min_y;
    EXPECT_GT(card_step, 150.0f + 15.0f) << "the cards are shortened only as far as they must be";
}

TEST_F(DashboardViewTest, RefreshRereadsTheEnvironmentAndLeavesEverythingElse) {
    tools.on("rustc", {"--version"}).out("rustc 1.83.0 (90b35a623 2024-11-26)\n");
    const InstallationStatus status{.rustup_installed = true};
    state.installation_status = status;
    state.selected_toolchain = "beta";
    state.command_result = "Rust installation is incomplete.";
    driver.frame();

    driver.click("Refresh");
    EXPECT_EQ(state.environment.rustc_version, "rustc 1.83.0 (90b35a623 2024-11-26)");
    ASSERT_TRUE(state.installation_status.has_value());
    EXPECT_TRUE(state.installation_status->rustup_installed);
    EXPECT_FALSE(state.installation_status->toolchain_installed);
    EXPECT_EQ(state.selected_toolchain, "beta");
    EXPECT_EQ(state.command_result, "Rust installation is incomplete.");
}
