/*
 * Draws the toolchains view: the installed list, a row that installs a typed toolchain, actions on
 * the selected toolchain, the last command result and a confirmation window for uninstalling.
 * Clicking a row stores its name in state.selected_toolchain. Set Default starts its operation at
 * once, while Uninstall only sets state.confirm_uninstall_open; the window's Yes button then
 * starts the uninstall and clears the selection. Every button that starts work is disabled while
 * state.busy is set.
 */
#include "app/views/toolchains_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/frame.h"
#include "app/operations.h"
#include "app/views/view_actions.h"
#include "app/views/view_parts.h"
#include "toolchain/toolchain_jobs.h"
#include "ui/enabled_button.h"
#include "ui/layout.h"
#include "ui/selectable_button.h"
#include "ui/widgets.h"

namespace {

constexpr float kSpaceBetweenParts = 15.0f;
constexpr float kSpaceBeforeActions = 10.0f;

// Installing runs the toolchain install worker on the trimmed typed name.
constexpr NameOperation kInstallToolchain{.command = "rustup toolchain install",
                                          .blank_error = "ERROR: Enter a toolchain name.",
                                          .job = toolchain_install_worker};

void installed_toolchain_row(AppState& state, const ToolchainEntry& entry) {
    ui::horizontal("toolchain_row", [&] {
        const bool selected = state.selected_toolchain == entry.name;
        // Only as wide as the name, so the markers beside it stay clear of it. Rows stay
        // enabled while busy but ignore clicks then.
        if (ui::selectable_button(entry.name, selected) && !state.busy) state.selected_toolchain = entry.name;
        // The markers come straight from the entry's flags, so one toolchain can show both.
        if (entry.is_active) ui::label("[ACTIVE]");
        if (entry.is_default) ui::label("[DEFAULT]");
    });
}

void installed_toolchain_list(AppState& state) {
    if (state.toolchains.empty()) {
        ui::label("No toolchains installed.");
        return;
    }
    for (std::size_t index = 0; index < state.toolchains.size(); ++index) {
        // Every row reuses the same horizontal id, so the index scope keeps each row's button
        // distinct.
        ui::with_id(static_cast<std::int64_t>(index), [&] { installed_toolchain_row(state, state.toolchains[index]); });
        ui::separator();
    }
}

void install_toolchain_row(AppState& state) {
    entered_name_row(state, "install_toolchain_row", "Toolchain:", "toolchain_input", state.toolchain_input, kInstallToolchain);
}

void refresh_button(AppState& state) {
    if (ui::enabled_button("Refresh", !state.busy)) refresh_environment(state);
}

// Each button reads `busy` as it is drawn, so those after one that started an operation are already disabled.
void selected_toolchain_actions(AppState& state, const std::string& name) {
    ui::horizontal("selected_toolchain_actions", [&] {
        if (ui::enabled_button("Set Default", !state.busy)) {
            start_for_name(state, name, "rustup default", default_toolchain_worker);
        }
        // Uninstall only opens the confirmation window; nothing runs until Yes is clicked there.
        if (ui::enabled_button("Uninstall", !state.busy)) state.confirm_uninstall_open = true;
        refresh_button(state);
    });
}

void selected_toolchain_part(AppState& state) {
    if (!state.selected_toolchain) {
        ui::label("No toolchain selected.");
        ui::vertical_space(kSpaceBeforeActions);
        // Refresh stays reachable even when nothing is selected.
        refresh_button(state);
        return;
    }
    // A copy: the actions may change the selection while the row is drawn.
    const std::string name = *state.selected_toolchain;
    ui::label(name);
    ui::vertical_space(kSpaceBeforeActions);
    selected_toolchain_actions(state, name);
}

void command_result_box(const AppState& state) {
    // The box is drawn only once a command has produced output.
    if (state.command_result.empty()) return;
    section_heading("Command Result");
    ui::group_frame([&] { show_text_label(state.command_result); });
}

void confirm_uninstall_buttons(AppState& state, const std::string& name) {
    ui::horizontal("confirm_uninstall_buttons", [&] {
        if (ui::enabled_button("Yes, Uninstall", !state.busy)) {
            // The window closes and the selection is cleared before the uninstall starts, so the
            // toolchain being removed is not left selected.
            state.confirm_uninstall_open = false;
            state.selected_toolchain.reset();
            start_for_name(state, name, "rustup toolchain uninstall", toolchain_uninstall_worker);
        }
        // Cancel is always enabled, so the window can be closed while an operation runs.
        if (ui::button("Cancel")) state.confirm_uninstall_open = false;
    });
}

void confirm_uninstall_body(AppState& state) {
    // With no selection, value_or gives an empty name, so the text and buttons still draw.
    const std::string name = state.selected_toolchain.value_or("");
    ui::label("Are you sure you want to uninstall\n" + name + "?");
    ui::vertical_space(kSpaceBeforeActions);
    confirm_uninstall_buttons(state, name);
}

}  // namespace

void show_toolchains_view(AppState& state) {
    section_heading("Installed Toolchains");
    installed_toolchain_list(state);

    ui::vertical_space(kSpaceBetweenParts);
    section_heading("Install Toolchain");
    install_toolchain_row(state);
    ui::label("Examples: stable, beta, nightly, 1.97.1");

    ui::vertical_space(kSpaceBetweenParts);
    section_heading("Selected Toolchain");
    selected_toolchain_part(state);

    ui::vertical_space(kSpaceBetweenParts);
    command_result_box(state);

    // Drawn last and only here, so the window hides while another view is shown.
    if (state.confirm_uninstall_open) {
        ui::floating_window("Confirm Uninstall", [&] { confirm_uninstall_body(state); });
    }
}
