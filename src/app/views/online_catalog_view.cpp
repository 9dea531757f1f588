/*
 * Draws the online catalog: a tab bar picks one of three tabs, and each tab offers buttons that
 * empty its result list and the catalog status, then start a background operation through
 * start_operation, bound either to the program's endpoints or to a typed search term. Results are
 * read back from lists in the application state and drawn as rows of a scrolled grid, each row
 * checked against the installed toolchains, targets or cargo tools. Every start and Install button
 * is disabled while state.busy is set, and a name that fails its plain-name check gets no Install
 * button.
 */
#include "app/views/online_catalog_view.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/operations.h"
#include "app/views/view_actions.h"
#include "app/views/view_parts.h"
#include "common/endpoints.h"
#include "online/catalog_installed.h"
#include "online/catalog_jobs.h"
#include "online/plain_names.h"
#include "platform/text.h"
#include "toolchain/toolchain_jobs.h"
#include "ui/enabled_button.h"
#include "ui/layout.h"
#include "ui/selectable_button.h"
#include "ui/widgets.h"

namespace {

// Gaps after a button row and before a list, and the height cap for every result area, past which
// the grid scrolls.
constexpr float kSpaceAfterRow = 10.0f;
constexpr float kSpaceBeforeList = 10.0f;
constexpr float kListMaxHeight = 400.0f;

// Each column count must equal the cells a row draws before end_row: 5 for a toolchain (three
// labels plus the two status cells), 3 for a target (one label plus two status cells), and 7 for a
// crate (six cells plus INSTALLED or the install cell).
constexpr ui::GridOptions kToolchainsGrid{.columns = 5, .column_spacing = 15.0f, .row_spacing = 6.0f};
constexpr ui::GridOptions kTargetsGrid{.columns = 3, .column_spacing = 20.0f, .row_spacing = 6.0f};
constexpr ui::GridOptions kCratesGrid{.columns = 7, .column_spacing = 15.0f, .row_spacing = 10.0f};

struct TabButton {
    CatalogTab tab;
    std::string_view label;
};
// The tab buttons are drawn in this order.
constexpr TabButton kTabButtons[] = {
    {CatalogTab::Toolchains, "Toolchains"},
    {CatalogTab::Targets, "Targets"},
    {CatalogTab::CargoTools, "Cargo Tools"},
};

using CatalogJob = void (*)(const Endpoints&, OperationSender);

// One load button per channel: its label, the description the operation starts with, and the
// worker that fetches that channel's targets.
struct ChannelLoad {
    std::string_view button;
    std::string_view description;
    CatalogJob job;
};
constexpr ChannelLoad kChannelLoads[] = {
    {"Load Stable", "Loading stable targets", stable_targets_worker},
    {"Load Beta", "Loading beta targets", beta_targets_worker},
    {"Load Nightly", "Loading nightly targets", nightly_targets_worker},
};

// The job talks to the services as they are set when the operation starts.
void start_catalog_job(AppState& state, std::string_view description, CatalogJob job) {
    // std::bind_front stores the endpoints as the job's first argument, which leaves the
    // OperationSender for start_operation to pass in.
    start_operation(state, std::string(description), std::bind_front(job, program_endpoints()));
}

// Each button reads the selection as it is drawn, so a click shows the new tab at once.
void catalog_tab_bar(CatalogTab& selected) {
    for (const TabButton& button : kTabButtons) {
        if (ui::selectable_button(button.label, selected == button.tab)) selected = button.tab;
    }
}

void status_line(const AppState& state) {
    if (!state.catalog_status.empty()) ui::label(state.catalog_status);
}

void header_row(std::initializer_list<std::string_view> titles) {
    for (std::string_view title : titles) ui::strong_label(title);
    ui::end_row();
}

// One row per entry of a copy taken now, each with an identity of its own for its "Install".
template <class Entry, class Row>
void entry_rows(const std::vector<Entry>& list, Row&& row) {
    // Looping over the copy keeps the loop valid even if a row's action changes the list held in
    // the state.
    const std::vector<Entry> entries = list;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        // The index, not the entry, gives each row its identity, so two rows with the same name
        // still get separate buttons.
        ui::with_id(static_cast<std::int64_t>(index), [&] { row(entries[index]); });
        ui::end_row();
    }
}

// Names come from the network: one that is not plain could reach rustup or cargo as an option,
// so its row offers no "Install".
void install_cell(AppState& state, const std::string& name, bool plain, std::string_view command, NameJob job) {
    if (!plain) {
        ui::label("INVALID NAME");
        return;
    }
    // While another operation runs, the button is still drawn but disabled, so a second operation
    // cannot start from it.
    if (ui::enabled_button("Install", !state.busy)) start_for_name(state, name, command, job);
}

// The Status and Action cells of a toolchain or target row.
void status_cells(AppState& state, bool installed, const std::string& name, std::string_view command, NameJob job) {
    if (installed) {
        ui::label("INSTALLED");
        // An empty label fills the Action cell, so the row keeps the grid's column count.
        ui::label("");
        return;
    }
    ui::label("NOT INSTALLED");
    // Targets are also checked with the toolchain-name rule, because status_cells serves both
    // kinds of row.
    install_cell(state, name, is_plain_toolchain_name(name), command, job);
}

void link_cell(std::string_view text, const std::string& address) {
    // A crate with no repository or documentation address shows a dash instead of a link.
    if (address.empty()) {
        ui::label("-");
        return;
    }
    ui::hyperlink(text, address);
}

void online_toolchain_rows(AppState& state) {
    header_row({"Channel", "Name", "Version", "Status", "Action"});
    entry_rows(state.online_toolchains, [&](const OnlineToolchain& toolchain) {
        ui::label(toolchain.channel);
        ui::label(toolchain.name);
        ui::label(toolchain.version);
        // A toolchain counts as installed when its catalog name matches one of the locally
        // installed toolchains.
        status_cells(state, is_toolchain_installed(toolchain.name, state.toolchains), toolchain.name,
                     "rustup toolchain install", toolchain_install_worker);
    });
}

void online_target_rows(AppState& state) {
    header_row({"Target", "Status", "Action"});
    entry_rows(state.online_targets, [&](const std::string& target) {
        ui::label(target);
        status_cells(state, is_name_installed(target, state.installed_targets), target, "rustup target add",
                     target_add_worker);
    });
}

void crate_result_rows(AppState& state) {
    header_row({"Name", "Version", "Downloads", "Description", "Repository", "Documentation", "Action"});
    entry_rows(state.crate_results, [&](const CrateInfo& crate) {
        ui::label(crate.name);
        ui::label(crate.version);
        ui::label(std::to_string(crate.downloads));
        ui::label(crate.description);
        link_cell("Repository", crate.repository);
        link_cell("Documentation", crate.documentation);
        // An installed crate ends its row with a single label, which still fills the seventh cell.
        if (is_name_installed(crate.name, state.cargo_tools)) {
            ui::label("INSTALLED");
            return;
        }
        install_cell(state, crate.name, is_plain_crate_name(crate.name), "cargo install", cargo_install_worker);
    });
}

template <class Rows>
void result_grid(std::string_view area_id, std::string_view grid_id, const ui::GridOptions& options, Rows&& rows) {
    // Every result area is capped at kListMaxHeight, so a long list scrolls inside it instead of
    // lengthening the page.
    ui::scroll_area(area_id, ui::ScrollOptions{.max_height = kListMaxHeight},
                    [&] { ui::grid(grid_id, options, rows); });
}

void toolchains_tab(AppState& state) {
    section_heading("Available Rust Toolchains");
    if (ui::enabled_button("Refresh Online Toolchains", !state.busy)) {
        // Emptying the list first shows the placeholder until the worker's results arrive;
        // clearing the status drops the last run's message.
        state.online_toolchains.clear();
        state.catalog_status.clear();
        start_catalog_job(state, "Loading online Rust toolchains", online_toolchains_worker);
    }
    status_line(state);
    ui::vertical_space(kSpaceBeforeList);
    // This branch also covers a load that has started but has not yet delivered any rows.
    if (state.online_toolchains.empty()) {
        ui::label("No online toolchains loaded.");
        return;
    }
    result_grid("online_toolchains_area", "online_toolchains_grid", kToolchainsGrid,
                [&] { online_toolchain_rows(state); });
}

// Each button reads `busy` as it is drawn, so those after a click are already disabled.
void channel_target_buttons(AppState& state) {
    for (const ChannelLoad& load : kChannelLoads) {
        // An unclicked button skips to the next one. A click clears the shared target list, so
        // each channel's results replace those of any other channel.
        if (!ui::enabled_button(load.button, !state.busy)) continue;
        state.online_targets.clear();
        state.catalog_status.clear();
        start_catalog_job(state, load.description, load.job);
    }
}

void targets_tab(AppState& state) {
    section_heading("Available Rust Targets");
    ui::horizontal("channel_target_buttons", [&] { channel_target_buttons(state); });
    ui::vertical_space(kSpaceAfterRow);
    status_line(state);
    if (state.online_targets.empty()) {
        ui::label("No online targets loaded.");
        return;
    }
    result_grid("online_targets_area", "online_targets_grid", kTargetsGrid, [&] { online_target_rows(state); });
}

// The field keeps what was typed; the search and its description take the trimmed text.
void search_crates_for_query(AppState& state) {
    // For a query of "  foo " the term is "foo", and the description reads "Searching crates.io:
    // foo".
    std::string term(trim(state.search_query));
    if (term.empty()) {
        // A blank term only records the error; the previous results and status stay as they were.
        record_result(state, "ERROR: Enter a search term.");
        return;
    }
    state.crate_results.clear();
    state.catalog_status.clear();
    std::string description = "Searching crates.io: " + term;
    // The term is bound by value along with the endpoints, so later edits to the field do not
    // reach a search that is already running.
    start_operation(state, std::move(description), std::bind_front(crate_search_worker, program_endpoints(), term));
}

// Only the button searches: Enter in the field does nothing.
void crate_search_row(AppState& state) {
    ui::label("Search:");
    ui::text_field("search_query", state.search_query);
    if (ui::enabled_button("Search", !state.busy)) search_crates_for_query(state);
}

void cargo_tools_tab(AppState& state) {
    section_heading("Cargo Tools");
    ui::horizontal("crate_search_row", [&] { crate_search_row(state); });
    ui::vertical_space(kSpaceAfterRow);
    status_line(state);
    if (state.crate_results.empty()) {
        ui::label("No Cargo tools found.");
        return;
    }
    result_grid("crate_results_area", "crate_results_grid", kCratesGrid, [&] { crate_result_rows(state); });
}

}  // namespace

void show_online_catalog_view(AppState& state) {
    ui::horizontal("catalog_tab_bar", [&] { catalog_tab_bar(state.catalog_tab); });
    section_break(kSpaceAfterRow);
    // Only the selected tab's content is drawn in this frame.
    switch (state.catalog_tab) {
        case CatalogTab::Toolchains: toolchains_tab(state); break;
        case CatalogTab::Targets: targets_tab(state); break;
        case CatalogTab::CargoTools: cargo_tools_tab(state); break;
    }
}
