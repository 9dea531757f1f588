#pragma once

// Pieces that the Targets, Components and Cargo Tools views draw alike.

#include <string_view>

struct AppState;

// A label with a space of 5 under it.
void caption(std::string_view text);

// A space of `space_before`, a separator, a space of 10.
void section_break(float space_before);

// "Command Result" over the last recorded result, which scrolls beyond `max_height`.
void command_result_part(const AppState& state, std::string_view scroll_id, float max_height);
