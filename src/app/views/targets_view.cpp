/*
 * Draws the targets view: the installed targets, a row that adds a typed target, the selected
 * target with its Remove button, a Refresh button and the last command's result. Clicking an entry
 * stores its name in state.selected_target; Remove and Refresh both clear it.
 */
#include "app/views/targets_view.h"

#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/operations.h"
#include "app/views/view_actions.h"
#include "app/views/view_parts.h"
#include "toolchain/toolchain_jobs.h"
#include "ui/enabled_button.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace {

constexpr float kListMaxHeight = 300.0f;
constexpr float kResultMaxHeight = 200.0f;
constexpr float kSpaceBetweenParts = 15.0f;
constexpr float kSpaceBeforeRemove = 5.0f;

// Adding runs the target add worker on the trimmed typed name; a blank field records the blank
// error instead.
constexpr NameOperation kAddTarget{
    .command = "rustup target add", .blank_error = "ERROR: Enter a target name.", .job = target_add_worker};

void installed_targets_list(AppState& state) {
    for (const std::string& target : state.installed_targets) {
        // Entries stay enabled while busy but ignore clicks then.
        if (ui::selectable(target, state.selected_target == target) && !state.busy) state.selected_target = target;
    }
}

void installed_targets_part(AppState& state) {
    if (state.installed_targets.empty()) {
        ui::label("No targets installed.");
        return;
    }
    // The list scrolls once it grows past kListMaxHeight.
    ui::scroll_area("installed_targets_list", ui::ScrollOptions{.max_height = kListMaxHeight},
                    [&] { installed_targets_list(state); });
}

void add_target_row(AppState& state) {
    entered_name_row(state, "add_target_row", "Target:", "target_input", state.target_input, kAddTarget);
}

void remove_target(AppState& state) {
    // The name is copied out first, because resetting the optional destroys the string it holds.
    std::string name = *state.selected_target;
    // The selection is cleared as the remove starts, so the target being removed does not stay
    // selected.
    state.selected_target.reset();
    start_for_name(state, std::move(name), "rustup target remove", target_remove_worker);
}

void selected_target_part(AppState& state) {
    if (!state.selected_target) {
        ui::label("No target selected.");
        return;
    }
    ui::label(*state.selected_target);
    ui::vertical_space(kSpaceBeforeRemove);
    if (ui::enabled_button("Remove", !state.busy)) remove_target(state);
}

void refresh_button(AppState& state) {
    if (!ui::enabled_button("Refresh", !state.busy)) return;
    refresh_environment(state);
    // The refreshed list may no longer hold the selected target, so the selection is dropped after
    // refresh_environment.
    state.selected_target.reset();
}

}  // namespace

void show_targets_view(AppState& state) {
    caption("Installed Targets");
    installed_targets_part(state);

    section_break(kSpaceBetweenParts);
    ui::label("Install Target");
    add_target_row(state);

    section_break(kSpaceBetweenParts);
    ui::label("Selected Target");
    selected_target_part(state);
    ui::vertical_space(kSpaceBetweenParts);
    refresh_button(state);

    section_break(kSpaceBetweenParts);
    command_result_part(state, "targets_result", kResultMaxHeight);
}
