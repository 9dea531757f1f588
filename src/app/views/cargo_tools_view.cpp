#include "app/views/cargo_tools_view.h"

#include <string>

#include "app/app_state.h"
#include "app/operations.h"
#include "app/selection.h"
#include "app/views/selection_checkbox.h"
#include "app/views/view_actions.h"
#include "app/views/view_parts.h"
#include "toolchain/toolchain_jobs.h"
#include "ui/enabled_button.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace {

constexpr float kGridMaxHeight = 300.0f;
constexpr float kResultMaxHeight = 180.0f;
constexpr float kSpaceBetweenParts = 15.0f;

constexpr ui::GridOptions kCargoToolsGrid{.columns = 2, .column_spacing = 20.0f, .row_spacing = 6.0f};

constexpr NameOperation kInstallCargoTool{
    .command = "cargo install", .blank_error = "ERROR: Enter a Cargo tool name.", .job = cargo_install_worker};
constexpr NamesOperation kUninstallCargoTools{.verb = "Uninstalling",
                                              .noun = "Cargo tool(s)",
                                              .none_text = "No Cargo tools selected.",
                                              .job = cargo_uninstall_worker};

void cargo_tool_rows(AppState& state) {
    ui::strong_label("Select");
    ui::strong_label("Tool");
    ui::end_row();
    for (const std::string& tool : state.cargo_tools) {
        // Ticks keep working while busy: they only choose the names for the next action.
        selection_checkbox(tool, state.selected_cargo_tools, is_selected(state.selected_cargo_tools, tool));
        ui::label(tool);
        ui::end_row();
    }
}

void cargo_tools_grid(AppState& state) {
    ui::scroll_area("cargo_tools_grid_area", ui::ScrollOptions{.max_height = kGridMaxHeight}, [&] {
        ui::grid("cargo_tools_grid", kCargoToolsGrid, [&] { cargo_tool_rows(state); });
    });
}

void installed_cargo_tools_part(AppState& state) {
    if (state.cargo_tools.empty()) {
        ui::label("No Cargo tools installed.");
        return;
    }
    cargo_tools_grid(state);
}

void install_cargo_tool_row(AppState& state) {
    entered_name_row(state, "install_cargo_tool_row", "Tool:", "cargo_tool_input", state.cargo_tool_input, kInstallCargoTool);
}

// Both buttons empty the selection. Ticked names go to `cargo uninstall` unfiltered,
// even those that the list no longer shows.
void cargo_tool_actions(AppState& state) {
    ui::horizontal("cargo_tool_actions", [&] {
        if (ui::enabled_button("Uninstall Selected", !state.busy)) {
            start_for_names(state, state.selected_cargo_tools, kUninstallCargoTools);
            state.selected_cargo_tools.clear();
        }
        if (ui::enabled_button("Refresh", !state.busy)) {
            refresh_environment(state);
            state.selected_cargo_tools.clear();
        }
    });
}

}  // namespace

void show_cargo_tools_view(AppState& state) {
    caption("Installed Cargo Tools");
    installed_cargo_tools_part(state);

    section_break(kSpaceBetweenParts);
    caption("Install Cargo Tool");
    install_cargo_tool_row(state);
    ui::label("Example: cargo-watch");

    section_break(kSpaceBetweenParts);
    cargo_tool_actions(state);

    section_break(kSpaceBetweenParts);
    command_result_part(state, "cargo_tools_result", kResultMaxHeight);
}
