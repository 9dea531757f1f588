#include "app/views/components_view.h"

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

constexpr float kGridMaxHeight = 350.0f;
constexpr float kResultMaxHeight = 180.0f;
constexpr float kSpaceBeforeActions = 10.0f;
constexpr float kSpaceBeforeResult = 15.0f;

constexpr ui::GridOptions kComponentsGrid{.columns = 3, .column_spacing = 20.0f, .row_spacing = 6.0f};

constexpr NamesOperation kAddComponents{.verb = "Installing",
                                        .noun = "selected component(s)",
                                        .none_text = "No uninstalled components selected.",
                                        .job = component_add_worker};
constexpr NamesOperation kRemoveComponents{.verb = "Removing",
                                           .noun = "selected component(s)",
                                           .none_text = "No installed components selected.",
                                           .job = component_remove_worker};

void component_rows(AppState& state) {
    ui::strong_label("Select");
    ui::strong_label("Component");
    ui::strong_label("Status");
    ui::end_row();
    for (const ComponentEntry& entry : state.components) {
        // Ticks keep working while busy: they only choose the names for the next action.
        selection_checkbox(entry.name, state.selected_components, is_selected(state.selected_components, entry.name));
        ui::label(entry.name);
        ui::label(entry.installed ? "INSTALLED" : "NOT INSTALLED");
        ui::end_row();
    }
}

void components_grid(AppState& state) {
    ui::scroll_area("components_grid_area", ui::ScrollOptions{.max_height = kGridMaxHeight}, [&] {
        ui::grid("components_grid", kComponentsGrid, [&] { component_rows(state); });
    });
}

// Every button empties the selection, whether or not an operation starts.
void component_actions(AppState& state) {
    ui::horizontal("component_actions", [&] {
        if (ui::enabled_button("Install Selected", !state.busy)) {
            start_for_names(state, select_uninstalled(state.selected_components, state.components), kAddComponents);
            state.selected_components.clear();
        }
        if (ui::enabled_button("Remove Selected", !state.busy)) {
            start_for_names(state, select_installed(state.selected_components, state.components), kRemoveComponents);
            state.selected_components.clear();
        }
        if (ui::enabled_button("Refresh", !state.busy)) {
            refresh_environment(state);
            state.selected_components.clear();
        }
    });
}

}  // namespace

void show_components_view(AppState& state) {
    caption("Available Components");
    if (state.components.empty()) {
        // Without components the view ends here: no actions and no result part.
        ui::label("No components found.");
        return;
    }
    components_grid(state);

    section_break(kSpaceBeforeActions);
    component_actions(state);

    section_break(kSpaceBeforeResult);
    command_result_part(state, "components_result", kResultMaxHeight);
}
