#include "app/views/console_view.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "console/browse_project_folder.h"
#include "console/console_commands.h"
#include "console/workspace_packages.h"
#include "ui/enabled_button.h"
#include "ui/input_state.h"
#include "ui/layout.h"
#include "ui/output_log.h"
#include "ui/widgets.h"
#include "ui/wrapping_buttons.h"

namespace {

constexpr float kChoiceWidth = 300.0f;
constexpr float kOutputMargin = 8.0f;
constexpr float kSpaceAfterOutput = 8.0f;
constexpr ui::Color kBlack{0, 0, 0, 255};
constexpr ui::Color kWhite{255, 255, 255, 255};

// The seven cargo buttons and the sub-command each one runs, in the same order.
constexpr std::array<std::string_view, 7> kCargoButtons = {"▶ Run", "Build", "Check", "Test", "Clippy", "Fmt", "Clean"};
constexpr std::array<std::string_view, 7> kCargoCommands = {"run", "build", "check", "test", "clippy", "fmt", "clean"};

// Shows the choice, or `empty_text` without one; picking an entry stores a copy of it. No entry clears it.
void choice_box(std::string_view id, std::string_view empty_text, const std::vector<std::string>& choices,
                std::optional<std::string>& choice) {
    const std::string_view shown = choice ? std::string_view(*choice) : empty_text;
    ui::combo_box(id, shown, kChoiceWidth, [&] {
        for (std::size_t index = 0; index < choices.size(); ++index) {
            ui::with_id(static_cast<std::int64_t>(index), [&] {
                if (ui::selectable(choices[index], choice == choices[index])) choice = choices[index];
            });
        }
    });
}

// A single-line field gives up focus on Enter.
bool enter_ended_editing() { return ui::last_item_lost_focus() && ui::key_pressed(ui::Key::Enter); }

void project_row(AppState& state, bool running) {
    ui::horizontal("console_project_row", [&] {
        ui::label("Project:");
        ui::disabled_if(running, [&] {
            ui::text_field("console_dir", state.console_dir, {.width = -150.0f});
            if (ui::button("Browse...")) browse_project_folder(state);
            if (ui::button("Load")) load_workspace_packages(state);
        });
    });
}

void package_row(AppState& state) {
    ui::horizontal("console_package_row", [&] {
        ui::label("Package:");
        choice_box("workspace_package", "No package loaded", state.workspace_packages, state.selected_package);
    });
}

// Only while the view is drawn; a target already chosen is never replaced.
void select_default_host_target(AppState& state) {
    if (state.selected_console_target) return;
    const auto found = std::ranges::find(state.installed_targets, state.environment.default_host);
    if (found != state.installed_targets.end()) state.selected_console_target = *found;
}

void target_row(AppState& state) {
    ui::horizontal("console_target_row", [&] {
        ui::label("Target:");
        choice_box("console_target", "No installed targets found", state.installed_targets,
                   state.selected_console_target);
    });
}

void cargo_buttons(AppState& state, bool running) {
    ui::disabled_if(running, [&] {
        const auto clicked = ui::wrapping_buttons(kCargoButtons);
        if (clicked) run_cargo_command(state, kCargoCommands[*clicked]);
    });
}

void stop_row(AppState& state, bool running) {
    ui::horizontal("console_stop_row", [&] {
        if (ui::enabled_button("■ Stop", running)) stop_console_process(state);
        if (running) ui::label("Running: " + state.running_command);
    });
}

void input_row(AppState& state, bool running) {
    ui::horizontal("console_input_row", [&] {
        ui::label("Input  :");
        bool entered = false;
        ui::disabled_if(!running, [&] {
            ui::text_field("console_input", state.console_input, {.width = -90.0f});
            entered = enter_ended_editing();
        });
        if (ui::enabled_button("Send", running && !state.console_input.empty()) || entered) send_console_input(state);
    });
}

void command_row(AppState& state, bool running) {
    ui::horizontal("console_command_row", [&] {
        if (ui::enabled_button("Clear", !running)) {
            state.output_log.clear();
            ++state.output_log_replacements;
            state.command_result.clear();
        }
        ui::horizontal_space(5.0f);
        ui::label("Command:");
        ui::text_field("console_command", state.console_command, {.width = -90.0f});
        if (ui::button("Run")) run_command_line(state);
    });
}

void output_area(AppState& state) {
    // Room kept under the area for the lower input row, which would otherwise fall out of view.
    const float below = kOutputMargin + kSpaceAfterOutput + ui::control_row_height();
    const ui::FrameOptions frame{
        .margin = kOutputMargin, .fill = kBlack, .stroke = false, .fill_width = true, .rounded = false};
    ui::framed_area(frame, [&] {
        const ui::ScrollOptions scroll{.max_height = ui::available_height() - below,
                                       .stick_to_bottom = true,
                                       .shrink_to_content = false,
                                       .horizontal_scroll = true};
        ui::scroll_area("console_output_scroll", scroll, [&] {
            ui::output_log("interactive_console_output", state.output_log,
                           {.min_rows = 25,
                            .text_color = kWhite,
                            .background = kBlack,
                            .replacements = state.output_log_replacements});
        });
    });
}

// The same input as the row above the output, in the monospace font; its "Send" does not wait for text.
void lower_input_row(AppState& state, bool running) {
    bool entered = false;
    ui::horizontal("console_lower_input_row", [&] {
        ui::label("Input:");
        ui::disabled_if(!running, [&] {
            ui::text_field("console_input_lower", state.console_input, {.width = -60.0f, .monospace = true});
            entered = enter_ended_editing();
            if (ui::button("Send")) send_console_input(state);
        });
    });
    if (entered) send_console_input(state);
}

}  // namespace

void show_console_view(AppState& state) {
    // Taken once: an action in one row must not change how the rows after it are enabled in this frame.
    const bool running = state.console_process.has_value();
    project_row(state, running);
    package_row(state);
    select_default_host_target(state);
    target_row(state);
    ui::vertical_space(8.0f);
    cargo_buttons(state, running);
    ui::vertical_space(5.0f);
    stop_row(state, running);
    ui::vertical_space(5.0f);
    input_row(state, running);
    ui::vertical_space(10.0f);
    command_row(state, running);
    ui::vertical_space(8.0f);
    output_area(state);
    ui::vertical_space(kSpaceAfterOutput);
    lower_input_row(state, running);
}
