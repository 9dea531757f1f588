#include "app/frame.h"

#include <chrono>
#include <cmath>

#include "app/app_state.h"
#include "app/operations.h"
#include "app/views/cargo_tools_view.h"
#include "app/views/components_view.h"
#include "app/views/console_view.h"
#include "app/views/dashboard_view.h"
#include "app/views/dependencies_view.h"
#include "app/views/online_catalog_view.h"
#include "app/views/targets_view.h"
#include "app/views/toolchains_view.h"
#include "common/version.h"
#include "console/console_polling.h"
#include "dependencies/dependency_polling.h"
#include "ui/layout.h"
#include "ui/panels.h"
#include "ui/repaint.h"
#include "ui/theme.h"
#include "ui/widgets.h"
#include "ui/wrapping_labels.h"

namespace {

constexpr ui::Color kAuthorLineColor{173, 216, 230};

// Keeps frames coming while background work is active; asked after every panel, so work that a click
// in this very frame started is followed as well. A console child costs no frames of its own: what it
// prints and its exit wake the loop, and only the grace after its exit ends on a clock.
void request_follow_up_frame(const AppState& state) {
    // The header's bar sweeps on every frame while busy.
    if (state.busy) ui::request_repaint();
    // Background work ends without input; wake-ups cover what it sends.
    if (state.analyzing || state.downloading) ui::request_repaint_after(std::chrono::milliseconds(100));
    if (const auto due = console_poll_due(state)) ui::request_repaint_at(*due);
}

}  // namespace

void update(AppState& state) {
    ui::apply_dark_theme();
    poll_operation_messages(state);
    poll_console_process(state);
    poll_dependency_analysis(state);
    poll_dependency_download(state);
    poll_download_progress(state);

    ui::top_panel("header", [&] { show_header(state.busy, state.status, state.progress); });
    ui::left_panel("menu", 180.0f, 96.0f, [&] { show_menu(state.view); });
    ui::bottom_panel("footer", [] { show_footer(); });
    ui::central_panel([&] { show_central_panel(state); });
    request_follow_up_frame(state);
}

void show_header(bool busy, std::string_view status, float& progress) {
    if (busy) {
        // Sweeps once every 4 seconds: it shows activity, not progress.
        progress = static_cast<float>(std::fmod(ui::input_time() * 0.25, 1.0));
        ui::vertical_space(5.0f);
        ui::progress_bar(progress, status);
        ui::vertical_space(5.0f);
    }
    ui::horizontal("title_row", [] { show_title_block(); });
}

void show_title_block() {
    ui::heading(kProductName);
    ui::separator();
    ui::label(kProductName);
}

void show_footer() {
    ui::vertical_space(5.0f);
    show_author_block();
}

void show_author_block() {
    const std::string version = std::string("Tolvane ") + kProductVersion;
    const ui::RowLabel labels[] = {
        {.text = version, .color = kAuthorLineColor},
        {.text = "The Tolvane project"},
        {.text = "Reports: the project's issue tracker"},
        {.text = "For Rust developers"},
        {.text = "rust-lang.org", .address = "https://www.rust-lang.org"},
    };
    ui::wrapping_labels(labels);
}

void show_menu(View& view) {
    ui::heading("Menu");
    ui::separator();
    for (const ViewInfo& entry : kViews) {
        if (ui::selectable(entry.menu_label, view == entry.view)) view = entry.view;
    }
}

void show_central_panel(AppState& state) { show_current_view(state); }

void show_current_view(AppState& state) {
    const ViewInfo& info = view_info(state.view);
    ui::heading(info.heading);
    ui::vertical_space(info.space_after_heading);
    switch (state.view) {
        case View::Dashboard: show_dashboard_view(state); break;
        case View::Toolchains: show_toolchains_view(state); break;
        case View::Targets: show_targets_view(state); break;
        case View::Components: show_components_view(state); break;
        case View::CargoTools: show_cargo_tools_view(state); break;
        case View::OnlineCatalog: show_online_catalog_view(state); break;
        case View::Console: show_console_view(state); break;
        case View::Dependencies: show_dependencies_view(state); break;
    }
}

void show_text_label(std::string_view text) { ui::label(std::string(text)); }
