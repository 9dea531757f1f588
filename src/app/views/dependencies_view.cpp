#include "app/views/dependencies_view.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "dependencies/dependency_jobs.h"
#include "dependencies/download_display.h"
#include "ui/enabled_button.h"
#include "ui/layout.h"
#include "ui/tree_header.h"
#include "ui/widgets.h"
#include "ui/widths.h"

namespace {

constexpr float kFolderFieldRoom = 100.0f;
constexpr float kFolderFieldMinWidth = 100.0f;
constexpr float kReportShareOfHeight = 1.0f / 3.0f;

// The report's lists in the order of its rows, each with its status cell.
struct ReportList {
    std::vector<std::string> DownloadSummary::*entries;
    std::string_view status;
    ui::Color color;
};

constexpr ReportList kReportLists[] = {
    {&DownloadSummary::downloaded, "Downloaded", {0, 255, 0}},
    {&DownloadSummary::already_present, "Already present", {173, 216, 230}},
    {&DownloadSummary::skipped, "Skipped", {255, 255, 0}},
    {&DownloadSummary::failed, "Failed", {255, 0, 0}},
};

bool job_running(const AppState& state) { return state.analyzing || state.downloading; }

void dependency_project_row(AppState& state) {
    const bool running = job_running(state);
    ui::horizontal("dependency_project_row", [&] {
        ui::label("Project:");
        ui::disabled_if(running, [&] {
            const float width = std::max(ui::remaining_row_width() - kFolderFieldRoom, kFolderFieldMinWidth);
            ui::text_field("deps_dir", state.deps_dir, {.width = width});
            if (ui::button("Browse...")) browse_dependency_folder(state);
        });
    });
}

void dependency_actions(AppState& state) {
    // Taken once: a click in this row shows its spinner from the next frame on.
    const bool running = job_running(state);
    ui::horizontal("dependency_actions", [&] {
        if (ui::enabled_button("Analyze Dependencies", !running)) start_dependency_analysis(state);
        if (ui::enabled_button("Download Dependencies", !running)) start_dependency_download(state);
        if (running) ui::spinner();
    });
}

void progress_bar_line(const std::optional<ProgressBarLine>& bar) {
    if (bar) ui::progress_bar(bar->fraction, bar->text);
}

void progress_block(const DownloadProgress& progress) {
    const ProgressLines lines = progress_lines(progress);
    ui::vertical_space(6.0f);
    ui::label(lines.packages);
    progress_bar_line(lines.packages_bar);
    if (lines.megabytes) ui::label(*lines.megabytes);
    progress_bar_line(lines.percentage_bar);
}

void download_summary_lines(const DownloadSummary& summary) {
    ui::horizontal("download_summary_lines", [&] {
        ui::label("Downloaded: " + std::to_string(summary.downloaded_count));
        ui::label("Already present: " + std::to_string(summary.already_present_count));
        ui::label("Skipped: " + std::to_string(summary.skipped_count));
        ui::label("Failed: " + std::to_string(summary.failed.size()));
    });
}

void download_report_row(std::string_view entry, std::string_view status, ui::Color color) {
    const ReportCells cells = report_cells(entry);
    ui::label(cells.package);
    ui::label(cells.version);
    ui::colored_label(color, status);
    ui::end_row();
}

void download_report_rows(const DownloadSummary& summary) {
    ui::strong_label("Package");
    ui::strong_label("Version");
    ui::strong_label("Status");
    ui::end_row();
    for (const ReportList& list : kReportLists) {
        for (const std::string& entry : summary.*list.entries) download_report_row(entry, list.status, list.color);
    }
}

void download_report_grid(const DownloadSummary& summary) {
    ui::reserve_content_width(ui::available_width());
    const ui::GridOptions grid{.columns = 3, .striped = true, .min_column_width = ui::available_width() / 3.0f};
    ui::grid("download_report_grid", grid, [&] { download_report_rows(summary); });
}

void report_block(const DownloadSummary& summary, bool more_follows) {
    ui::vertical_space(8.0f);
    ui::heading("Dependency Download Report");
    download_summary_lines(summary);
    ui::vertical_space(6.0f);
    // The report stays until the next download: beside a tree it takes a share of the room, whatever its
    // length, so the tree keeps the rest and its place; alone it takes all of it. Its columns fill the
    // view's width, which an area that shrinks to its content would hold at the width it was first drawn with.
    ui::ScrollOptions area{.shrink_to_content = false};
    if (more_follows) area.max_height = ui::available_height() * kReportShareOfHeight;
    ui::scroll_area("download_report_scroll", area, [&] { download_report_grid(summary); });
}

void resolved_packages_line(const DependencyAnalysis& analysis) {
    ui::horizontal("resolved_packages_line", [&] {
        ui::strong_label("Resolved packages:");
        ui::label(std::to_string(analysis.package_count));
    });
}

void show_dependency_node(const DependencyNode& node, std::size_t depth);

void dependency_node_children(const DependencyNode& node, std::size_t depth) {
    for (const DependencyNode& child : node.children()) show_dependency_node(child, depth + 1);
}

// Children are asked for only inside an open header, so a closed one builds and draws nothing below it.
void show_dependency_node(const DependencyNode& node, std::size_t depth) {
    const std::string title = node.name + "  v" + node.version;
    const std::string_view hover = node.source ? std::string_view(*node.source) : "Local or workspace package";
    if (node.has_children()) {
        ui::tree_header(title, depth == 0, hover, [&] { dependency_node_children(node, depth); });
    } else {
        ui::label(title);
        ui::hover_text(hover);
    }
}

void dependency_tree(const DependencyAnalysis& analysis) {
    for (const DependencyNode& root : analysis.roots) show_dependency_node(root, 0);
}

void analysis_block(const DependencyAnalysis& analysis) {
    resolved_packages_line(analysis);
    ui::vertical_space(4.0f);
    // The rest of the view, so the tree keeps one width as nodes open and the wheel scrolls it anywhere there.
    ui::scroll_area("dependency_tree_scroll", {.shrink_to_content = false}, [&] { dependency_tree(analysis); });
}

}  // namespace

void show_dependencies_view(AppState& state) {
    ui::label("Analyze direct and transitive Cargo dependencies for a selected project.");
    ui::vertical_space(8.0f);
    dependency_project_row(state);
    dependency_actions(state);
    if (!state.deps_status.empty()) ui::label(state.deps_status);
    if (state.download_progress) progress_block(*state.download_progress);
    const bool shows_prompt = !state.dependency_analysis && !state.analyzing && state.deps_status.empty();
    if (state.download_summary) report_block(*state.download_summary, state.dependency_analysis || shows_prompt);
    if (!state.dependency_analysis && !shows_prompt) return;
    ui::separator();
    if (state.dependency_analysis) {
        analysis_block(*state.dependency_analysis);
    } else {
        ui::label("Select a project and click Analyze Dependencies.");
    }
}
