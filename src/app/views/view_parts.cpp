/*
 * Drawing helpers shared by several views: captions and headings with a fixed gap below,
 * separators with gaps around them, the last command result in a height-capped scroll area, and a
 * labelled name field with an Install button.
 */
#include "app/views/view_parts.h"

#include "app/app_state.h"
#include "app/frame.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace {

constexpr float kSpaceUnderTitle = 5.0f;
constexpr float kSpaceAfterBreak = 10.0f;

}  // namespace

void caption(std::string_view text) {
    ui::label(text);
    ui::vertical_space(kSpaceUnderTitle);
}

void section_heading(std::string_view title) {
    ui::heading(title);
    ui::vertical_space(kSpaceUnderTitle);
}

void section_break(float space_before) {
    ui::vertical_space(space_before);
    ui::separator();
    ui::vertical_space(kSpaceAfterBreak);
}

void command_result_part(const AppState& state, std::string_view scroll_id, float max_height) {
    caption("Command Result");
    // An empty result shows a placeholder line instead of an empty scroll area.
    if (state.command_result.empty()) {
        ui::label("No command executed.");
        return;
    }
    ui::scroll_area(scroll_id, ui::ScrollOptions{.max_height = max_height},
                    [&] { show_text_label(state.command_result); });
}

void entered_name_row(AppState& state, std::string_view row_id, std::string_view caption, std::string_view field_id,
                      std::string& input, const NameOperation& operation) {
    ui::horizontal(row_id, [&] {
        ui::label(caption);
        // Disabling the field and the button together while busy keeps a second operation from
        // starting while one is in progress.
        ui::disabled_if(state.busy, [&] {
            ui::text_field(field_id, input);
            if (ui::button("Install")) start_for_entered_name(state, input, operation);
        });
    });
}
