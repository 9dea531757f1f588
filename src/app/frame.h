#pragma once

#include <string_view>

#include "app/view.h"

struct AppState;

// The per-frame callback: takes in what the background work reported, then lays out the window.
void update(AppState& state);

void show_header(bool busy, std::string_view status, float& progress);
void show_title_block();
void show_footer();
void show_author_block();
void show_menu(View& view);
void show_central_panel(AppState& state);
void show_current_view(AppState& state);

// A plain label showing a copy of `text`.
void show_text_label(std::string_view text);
