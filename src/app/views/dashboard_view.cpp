#include "app/views/dashboard_view.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/operations.h"
#include "installer/installation_check.h"
#include "installer/rustup_installer.h"
#include "ui/enabled_button.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace {

constexpr float kCardHeight = 200.0f;
// What the card's frame takes from the offered room for its content's minimum size.
constexpr float kCardInset = 20.0f;
constexpr float kSpaceAfterCard = 15.0f;
constexpr float kSpaceAfterCardHeading = 8.0f;
constexpr float kSpaceBeforeInstallationButtons = 12.0f;

constexpr ui::GridOptions kStatusGrid{.columns = 2, .column_spacing = 30.0f, .row_spacing = 8.0f};
constexpr ui::GridOptions kInformationGrid{.columns = 2, .column_spacing = 30.0f, .row_spacing = 8.0f, .striped = true};
constexpr ui::GridOptions kTargetsGrid{.columns = 2, .column_spacing = 15.0f, .row_spacing = 6.0f, .striped = true};

std::string_view installed_text(bool installed) { return installed ? "✓ INSTALLED" : "✗ NOT INSTALLED"; }

bool is_complete(const InstallationStatus& status) {
    return status.rustup_installed && status.rustc_installed && status.cargo_installed && status.toolchain_installed;
}

struct CardSize {
    float width;
    float height;
};

// 200 points high, or less in a window too short for the three cards and "Refresh" under them (the
// smallest window is 1024 x 768), so that "Refresh" is in view without scrolling.
CardSize card_size() {
    const float room_for_cards = ui::available_height() - ui::control_row_height() - 3 * kSpaceAfterCard;
    return {ui::available_width(), std::min(kCardHeight, room_for_cards / 3)};
}

// A card takes at least its minimum size and grows downwards when its content needs more.
template <class Body>
void card(CardSize size, Body&& body) {
    ui::framed_area(ui::FrameOptions{.min_content_width = size.width - kCardInset,
                                     .min_content_height = size.height - kCardInset},
                    body);
    ui::vertical_space(kSpaceAfterCard);
}

void card_heading(std::string_view title) {
    ui::heading(title);
    ui::vertical_space(kSpaceAfterCardHeading);
}

// A grid row: a caption on the left, a value on the right.
void grid_row(std::string_view caption, std::string_view value) {
    ui::label(caption);
    ui::label(value);
    ui::end_row();
}

void installation_status_rows(const InstallationStatus& status) {
    grid_row("rustup:", installed_text(status.rustup_installed));
    grid_row("rustc:", installed_text(status.rustc_installed));
    grid_row("cargo:", installed_text(status.cargo_installed));
    grid_row("Toolchain:", installed_text(status.toolchain_installed));
}

void installation_buttons(AppState& state, bool install_enabled) {
    ui::horizontal("installation_buttons", [&] {
        if (ui::enabled_button("Check Rust", !state.busy)) check_rust_installation(state);
        if (ui::enabled_button("Install Rust", install_enabled)) install_rust(state);
    });
}

void show_installation_panel(AppState& state) {
    card_heading("Rust Installation");
    if (state.installation_status) {
        ui::grid("installation_status", kStatusGrid, [&] { installation_status_rows(*state.installation_status); });
    } else {
        ui::label("Rust installation status has not been checked.");
    }
    ui::vertical_space(kSpaceBeforeInstallationButtons);
    // Taken before the buttons, so the frame in which "Check Rust" runs still shows the earlier status.
    const bool install_enabled =
        !state.busy && !(state.installation_status && is_complete(*state.installation_status));
    installation_buttons(state, install_enabled);
}

void rust_installation_card(AppState& state, CardSize size) {
    card(size, [&] { show_installation_panel(state); });
}

void rust_information_rows(const EnvironmentInfo& environment) {
    grid_row("Rustc:", environment.rustc_version);
    grid_row("Cargo:", environment.cargo_version);
    grid_row("Rustup:", environment.rustup_version);
    grid_row("Host:", environment.default_host);
    grid_row("Active Toolchain:", environment.active_toolchain);
    grid_row("Rustup Home:", environment.rustup_home);
}

void show_rust_information_panel(const EnvironmentInfo& environment) {
    card_heading("Rust Information");
    ui::grid("rust_information", kInformationGrid, [&] { rust_information_rows(environment); });
}

void rust_information_card(const EnvironmentInfo& environment, CardSize size) {
    card(size, [&] { show_rust_information_panel(environment); });
}

void installed_target_rows(const std::vector<std::string>& targets) {
    for (const std::string& target : targets) grid_row("✓", target);
}

void show_installed_targets_panel(const std::vector<std::string>& targets) {
    card_heading("Installed Targets");
    if (targets.empty()) {
        ui::label("No targets found.");
        return;
    }
    ui::grid("installed_targets", kTargetsGrid, [&] { installed_target_rows(targets); });
}

// Lists the environment's own targets, which the dashboard shows rather than the Targets view's list.
void installed_targets_card(const EnvironmentInfo& environment, CardSize size) {
    card(size, [&] { show_installed_targets_panel(environment.installed_targets); });
}

void dashboard_refresh_button(AppState& state) {
    if (ui::enabled_button("Refresh", !state.busy)) refresh_environment(state);
}

}  // namespace

void show_dashboard_view(AppState& state) {
    const CardSize size = card_size();
    rust_installation_card(state, size);
    rust_information_card(state.environment, size);
    installed_targets_card(state.environment, size);
    ui::horizontal("dashboard_refresh", [&] { dashboard_refresh_button(state); });
}
