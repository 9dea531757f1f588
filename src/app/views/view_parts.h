#pragma once

// Pieces that several toolchain views draw alike.

#include <string>
#include <string_view>

#include "app/views/view_actions.h"

struct AppState;

// A label with a space of 5 under it.
void caption(std::string_view text);

// A heading with a space of 5 under it.
void section_heading(std::string_view title);

// A space of `space_before`, a separator, a space of 10.
void section_break(float space_before);

// "Command Result" over the last recorded result, which scrolls beyond `max_height`.
void command_result_part(const AppState& state, std::string_view scroll_id, float max_height);

// "<caption>" then, disabled as a whole while busy, a text field and "Install". Only the
// button acts: Enter in the field does nothing.
void entered_name_row(AppState& state, std::string_view row_id, std::string_view caption, std::string_view field_id,
                      std::string& input, const NameOperation& operation);
