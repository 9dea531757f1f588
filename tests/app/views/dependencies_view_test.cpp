/*
 * Tests the dependencies view by driving it through ViewFixture: each test sets fields of the
 * shared `state`, draws frames with `driver`, clicks drawn labels, and then checks what was drawn
 * or how `state` changed. Background jobs either really run or are simulated. Real cargo runs go
 * through the scripted `tools`, real downloads go against a local HTTPS server, and both are
 * awaited with wait_while. Simulated jobs are channels already holding a result (finished_job),
 * which the view takes on its next frame. The helpers build cargo metadata JSON and download
 * summaries, and read the drawn items that follow the "Dependency Manager" heading or a given
 * label. A result taken in one frame is drawn only in the next, which is why several tests draw
 * two frames before checking.
 */
#include "app/views/dependencies_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/endpoints.h"
#include "dependencies/cargo_metadata.h"
#include "dependencies/download_display.h"
#include "platform/utf8_path.h"
#include "scripted_picker.h"
#include "support/eventually.h"
#include "support/generated_workspace.h"
#include "support/https_server.h"
#include "support/test_files.h"
#include "view_fixture.h"

using ui::ItemKind;

namespace {

using Names = std::vector<std::string>;

// Shown only when there is no status, no analysis and no running analysis, as the case table of
// the hint test checks.
constexpr const char* kHint = "Select a project and click Analyze Dependencies.";
// The source texts of lib_a and lib_c in kWorkspaceMetadata, which the tree shows as the hover
// text of those rows.
constexpr const char* kRegistry = "registry+https://github.com/rust-lang/crates.io-index";
constexpr const char* kGitSource = "git+https://example.com/lib_c?rev=1#0123abcd";

// The project folders that analysis and download run in, by name.
const std::string kProjectNames[] = {"project", unicode_folder_name};

// app and tool are the workspace members; lib_a is shared by both, lib_b's source is the empty text.
constexpr const char* kWorkspaceMetadata = R"({
  "packages": [
    {"id": "app", "name": "app", "version": "0.1.0", "source": null},
    {"id": "lib_a", "name": "lib_a", "version": "1.0.0", "source": "registry+https://github.com/rust-lang/crates.io-index"},
    {"id": "lib_b", "name": "lib_b", "version": "2.0.0", "source": ""},
    {"id": "lib_c", "name": "lib_c", "version": "0.3.0", "source": "git+https://example.com/lib_c?rev=1#0123abcd"},
    {"id": "tool", "name": "tool", "version": "0.1.0"}
  ],
  "resolve": {"root": null, "nodes": [
    {"id": "app", "deps": [{"pkg": "lib_a"}, {"pkg": "lib_b"}]},
    {"id": "lib_a", "deps": [{"pkg": "lib_c"}]},
    {"id": "lib_b", "deps": []},
    {"id": "lib_c", "deps": []},
    {"id": "tool", "deps": [{"pkg": "lib_a"}]}
  ]},
  "workspace_members": ["app", "tool"]
})";

// Parses cargo metadata JSON and builds the dependency tree from it; if either step fails, the
// error text is recorded as a non-fatal test failure.
DependencyAnalysis analysis_of(const std::string& json) {
    auto metadata = parse_cargo_metadata(json);
    EXPECT_TRUE(metadata) << metadata.error();
    auto analysis = build_dependency_tree(*metadata);
    EXPECT_TRUE(analysis) << analysis.error();
    return std::move(*analysis);
}

// `layers` layers of two packages, each depending on both packages of the next layer: 2^layers paths.
std::string layered_metadata(int layers) {
    // Two packages per layer, named "l<n>" and "r<n>". For layers = 2: l0 and r0 each depend on l1
    // and r1, and l1 and r1 have no dependencies.
    std::string packages;
    std::string nodes;
    for (int layer = 0; layer < layers; ++layer) {
        const std::string next = std::to_string(layer + 1);
        // Only the last layer gets an empty dependency list, which is what stops the chain.
        const std::string deps = layer + 1 < layers ? R"({"pkg":"l)" + next + R"("},{"pkg":"r)" + next + R"("})" : "";
        for (const std::string& id : {"l" + std::to_string(layer), "r" + std::to_string(layer)}) {
            // Puts a comma before every entry except the first, so both JSON arrays stay well
            // formed.
            if (!packages.empty()) {
                packages += ",";
                nodes += ",";
            }
            packages += R"({"id":")" + id + R"(","name":")" + id + R"(","version":"1.0.0"})";
            nodes += R"({"id":")" + id + R"(","deps":[)" + deps + "]}";
        }
    }
    // l0 is the root and the only workspace member, so the tree has a single root; 100 layers give
    // 200 packages.
    return R"({"packages":[)" + packages + R"(],"resolve":{"root":"l0","nodes":[)" + nodes +
           R"(]},"workspace_members":["l0"]})";
}

// The three counts come from the sizes of the first three lists; `failed` is stored only as a
// list, and the report derives its count from it.
DownloadSummary summary_of(std::vector<std::string> downloaded, std::vector<std::string> already_present,
                           std::vector<std::string> skipped, std::vector<std::string> failed) {
    DownloadSummary summary;
    summary.downloaded_count = downloaded.size();
    summary.already_present_count = already_present.size();
    summary.skipped_count = skipped.size();
    summary.downloaded = std::move(downloaded);
    summary.already_present = std::move(already_present);
    summary.skipped = std::move(skipped);
    summary.failed = std::move(failed);
    return summary;
}

// Points the program's services elsewhere while it lives.
struct ScopedEndpoints {
    // `saved` is a member initializer, so it runs before this body and keeps the endpoints that
    // were in force before the swap.
    explicit ScopedEndpoints(Endpoints endpoints) { set_program_endpoints(std::move(endpoints)); }
    // Puts the captured endpoints back, so a test that returns early still leaves the program's
    // endpoints as it found them.
    ~ScopedEndpoints() { set_program_endpoints(saved); }
    Endpoints saved = program_endpoints();
};

// Turns one drawn item into the text the tests compare: a progress bar as its value in brackets, a
// spinner as a fixed marker, anything else as its label.
std::string shown_as(const ui::DrawnItem& item) {
    if (item.kind == ItemKind::ProgressBar) return "[" + item.value + "]";
    if (item.kind == ItemKind::Spinner) return "(spinner)";
    return item.label;
}

class DependenciesViewTest : public ViewFixture {
protected:
    // Every test starts with the Dependencies view open.
    DependenciesViewTest() : ViewFixture(View::Dependencies) {}

    // What the view draws below the dispatcher's heading: labels, "[text]" for a bar, "(spinner)".
    Names view_items() const {
        // The heading itself is left out because `inside` is set only after the push; every item
        // drawn after the heading, to the end of the frame, is kept.
        Names found;
        bool inside = false;
        for (const ui::DrawnItem& item : driver.items()) {
            if (inside) found.push_back(shown_as(item));
            if (item.kind == ItemKind::Heading && item.label == "Dependency Manager") inside = true;
        }
        return found;
    }

    // True if a spinner is anywhere among the view's items in the last frame.
    bool spinner_shown() const {
        const Names shown = view_items();
        return std::find(shown.begin(), shown.end(), "(spinner)") != shown.end();
    }

    // The view's items after the action row.
    Names items_below_actions() const {
        // "Download Dependencies" is the last button of the action row; the items after it are the
        // status, progress, report, hint and tree.
        Names shown = view_items();
        const auto actions = std::find(shown.begin(), shown.end(), "Download Dependencies");
        EXPECT_NE(actions, shown.end());
        Names below(actions + 1, shown.end());
        // A running job draws its spinner right after the buttons; dropping it lets the list start
        // with the status whether or not a job runs.
        if (!below.empty() && below.front() == "(spinner)") below.erase(below.begin());
        return below;
    }

    // Every item after `from` (exclusive) of the last frame.
    std::vector<ui::DrawnItem> items_after(std::string_view from) const {
        // Uses the first item whose label matches, so labels drawn more than once (a count such as
        // "5", or a repeated package) anchor at their first occurrence.
        const auto& items = driver.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].label == from) return {items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.end()};
        }
        ADD_FAILURE() << "no \"" << from << "\" drawn";
        return {};
    }

    // `flag` is a reference to a state field that the view clears during a frame, so each poll
    // draws a frame before it reads the flag again.
    void wait_while(const bool& flag) {
        const bool ended = eventually([&] {
            driver.frame();
            return !flag;
        });
        // Because this helper returns void, the assertion ends only the helper; the test goes on
        // to its later checks.
        ASSERT_TRUE(ended) << "the job never ended";
    }

    // A result waiting on a closed channel, as a finished job leaves it.
    template <class T>
    static Receiver<Result<T>> finished_job(Result<T> result) {
        // The sender is destroyed when this function returns, so the channel is closed with
        // exactly one result queued.
        auto [sender, receiver] = make_channel<Result<T>>();
        sender.send(std::move(result));
        return std::move(receiver);
    }
};

}  // namespace

// With nothing running, all four controls are enabled, the folder field shows state.deps_dir, and
// the hint closes the view.
TEST_F(DependenciesViewTest, AtStartTheRowsAreEnabledAndTheHintShows) {
    EXPECT_EQ(view_items(),
              (Names{"Analyze direct and transitive Cargo dependencies for a selected project.", "Project:", "deps_dir",
                     "Browse...", "Analyze Dependencies", "Download Dependencies", kHint}));
    for (const char* control : {"deps_dir", "Browse...", "Analyze Dependencies", "Download Dependencies"}) {
        EXPECT_TRUE(enabled(control)) << control;
    }
    EXPECT_EQ(driver.find("deps_dir")->value, state.deps_dir);
    // Several idle frames must not leave a repaint request behind.
    driver.frames(3);
    EXPECT_FALSE(driver.repaint_request()) << "nothing runs, so no frames are asked for";
}

TEST_F(DependenciesViewTest, TheHintShowsOnlyWithoutStatusAnalysisOrRunningAnalysis) {
    // Each case sets a status, the running flag and whether an analysis exists, then states
    // whether the hint and the tree heading should appear.
    const struct {
        const char* name;
        std::string status;
        bool analyzing;
        bool with_analysis;
        bool hint;
    } cases[] = {
        {"idle", "", false, false, true},
        {"a status after a download", "Dependency download failed: boom", false, false, false},
        {"an analysis runs", "", true, false, false},
        {"an analysis is shown", "", false, true, false},
    };
    for (const auto& c : cases) {
        state.deps_status = c.status;
        state.analyzing = c.analyzing;
        // The analysis is cleared before each case so that a tree from the previous case does not
        // affect the next one.
        state.dependency_analysis.reset();
        if (c.with_analysis) state.dependency_analysis = analysis_of(kWorkspaceMetadata);
        driver.frame();
        EXPECT_EQ(drawn(kHint), c.hint) << c.name;
        EXPECT_EQ(drawn("Resolved packages:"), c.with_analysis) << c.name;
    }
}

// Covers both buttons with an empty folder and with a folder of only blanks, a tab and an em space
// among them, which must count as blank.
TEST_F(DependenciesViewTest, ABlankFolderOnlyAsksForOne) {
    for (const char* button : {"Analyze Dependencies", "Download Dependencies"}) {
        for (const char* folder : {"", " \t\u2003"}) {
            state.deps_status.clear();
            state.deps_dir = folder;
            driver.frame();
            driver.click(button);
            EXPECT_EQ(state.deps_status, "Select a Rust project folder first.") << button;
            // No flag is set and no channel is created, so nothing is waiting for a result.
            EXPECT_FALSE(state.analyzing || state.downloading) << button;
            EXPECT_FALSE(state.analysis_rx || state.download_rx || state.progress_rx) << button;
            EXPECT_EQ(state.deps_dir, folder);
            driver.frame();
            EXPECT_FALSE(drawn(kHint)) << "the status replaces the hint";
            EXPECT_TRUE(drawn("Select a Rust project folder first."));
        }
    }
    // Across all four attempts, no external tool is run.
    EXPECT_TRUE(tools.calls().empty());
}

TEST_F(DependenciesViewTest, WhileEitherJobRunsEveryControlIsDisabledAndTheSpinnerTurns) {
    const struct {
        const char* job;
        // A pointer to a bool member lets one loop set either the analysis flag or the download
        // flag on the same state.
        bool AppState::*flag;
    } jobs[] = {{"analysis", &AppState::analyzing}, {"download", &AppState::downloading}};
    for (const auto& job : jobs) {
        state.deps_dir = tools.folder().string();
        state.deps_status = "working";
        // Only the flag is set and no job exists, so this checks that the view disables controls
        // from the flag alone.
        state.*job.flag = true;
        driver.frame();
        for (const char* control : {"deps_dir", "Browse...", "Analyze Dependencies", "Download Dependencies"}) {
            EXPECT_FALSE(enabled(control)) << control << " during the " << job.job;
        }
        EXPECT_TRUE(spinner_shown()) << job.job;
        ASSERT_TRUE(driver.repaint_request());
        // The repaint deadline must be under 50 ms away, which keeps the spinner animating without
        // input.
        EXPECT_LT(*driver.repaint_request() - ui::RepaintClock::now(), std::chrono::milliseconds(50))
            << "the spinner keeps frames coming";

        driver.click("Analyze Dependencies");
        driver.click("Download Dependencies");
        EXPECT_EQ(state.deps_status, "working") << "disabled buttons start nothing";
        EXPECT_FALSE(state.analysis_rx || state.download_rx);

        // Leaves the view and comes back through the menu; the controls still read the flag after
        // the switch.
        driver.click("Dashboard");
        driver.click("Dependencies");
        EXPECT_FALSE(enabled("Analyze Dependencies")) << "still disabled after coming back";
        state.*job.flag = false;
        driver.frame();
        EXPECT_TRUE(enabled("Analyze Dependencies"));
        EXPECT_FALSE(spinner_shown());
    }
}

TEST_F(DependenciesViewTest, AnalyzeRunsCargoInTheTrimmedFolderAndShowsTheTree) {
    // The scripted cargo waits 200 ms before answering, which gives time to see the running state
    // before the result arrives.
    tools.on("cargo", {"metadata", "--format-version", "1", "--locked"}).sleep_ms(200).out(kWorkspaceMetadata);
    for (const std::string& name : kProjectNames) {
        SCOPED_TRACE(name);
        const std::filesystem::path project = tools.folder() / path_from_utf8(name);
        write_file(project / "Cargo.toml", "[package]\nname = \"app\"\n");
        // Blanks and a tab around the path check that the analysis trims the folder but does not
        // rewrite the field.
        const std::string typed = "  " + utf8_from_path(project) + "\t";
        state.deps_dir = typed;
        // An old tree is set up so the test can check that the click clears it at once.
        state.dependency_analysis = analysis_of(kWorkspaceMetadata);
        driver.frame();

        driver.click("Analyze Dependencies");
        EXPECT_TRUE(state.analyzing);
        EXPECT_TRUE(state.analysis_rx);
        EXPECT_FALSE(state.dependency_analysis) << "the old tree goes at once";
        EXPECT_EQ(state.deps_status, "Analyzing Cargo dependencies...");
        EXPECT_FALSE(spinner_shown()) << "not yet in the frame of the click";
        driver.frame();
        EXPECT_TRUE(spinner_shown());
        EXPECT_EQ(items_below_actions(), (Names{"Analyzing Cargo dependencies..."})) << "no hint, no tree";

        wait_while(state.analyzing);
        EXPECT_FALSE(state.analysis_rx);
        // The count of 5 covers app, lib_a, lib_b, lib_c and tool; lib_c is counted even though it
        // is not drawn while lib_a is closed.
        EXPECT_EQ(state.deps_status, "Analysis completed. 5 packages found.");
        driver.frame();
        // Entries read "name  v<version>" with two spaces. The roots app and tool are open, and
        // lib_a appears under both; lib_c stays hidden because lib_a starts closed.
        EXPECT_EQ(items_below_actions(),
                  (Names{"Analysis completed. 5 packages found.", "Resolved packages:", "5", "app  v0.1.0",
                         "lib_a  v1.0.0", "lib_b  v2.0.0", "tool  v0.1.0", "lib_a  v1.0.0"}));
        ASSERT_FALSE(tools.calls_with_folders().empty());
        EXPECT_EQ(tools.calls_with_folders().back().folder, project) << "cargo runs in the trimmed folder";
        EXPECT_EQ(state.deps_dir, typed) << "the field keeps what was typed";
    }
    // One run for each of the two project names.
    EXPECT_EQ(tools.calls().size(), std::size(kProjectNames)) << "one run of cargo for each click";
}

TEST_F(DependenciesViewTest, RootsStartOpenDeeperHeadersClosedAndEachHeaderKeepsItsOwnState) {
    // A finished job plus the running flag: the first frame takes the result and clears the flag,
    // and the second draws the tree.
    state.analysis_rx = finished_job<DependencyAnalysis>(analysis_of(kWorkspaceMetadata));
    state.analyzing = true;
    driver.frames(2);
    EXPECT_FALSE(state.analyzing);
    EXPECT_EQ(value_after("Resolved packages:"), "5");

    // Compares a row by its label, its kind, whether it is open (the item's active flag) and its
    // hover text.
    struct Shown {
        std::string title;
        ItemKind kind;
        bool open;
        std::optional<std::string> hover;
        bool operator==(const Shown&) const = default;
    };
    const auto tree = [&] {
        std::vector<Shown> shown;
        for (const ui::DrawnItem& item : items_after("5")) {
            shown.push_back({item.label, item.kind, item.active, item.hover});
        }
        return shown;
    };
    // Roots are open headers and use a fixed hover text. A package with dependencies is a header;
    // one without is a plain label. Its source becomes its hover text, and lib_b's source is the
    // empty string.
    const Shown app{"app  v0.1.0", ItemKind::CollapsingHeader, true, "Local or workspace package"};
    const Shown lib_a{"lib_a  v1.0.0", ItemKind::CollapsingHeader, false, kRegistry};
    const Shown lib_b{"lib_b  v2.0.0", ItemKind::Label, false, ""};
    const Shown tool{"tool  v0.1.0", ItemKind::CollapsingHeader, true, "Local or workspace package"};
    const Shown lib_c{"lib_c  v0.3.0", ItemKind::Label, false, kGitSource};
    EXPECT_EQ(tree(), (std::vector<Shown>{app, lib_a, lib_b, tool, lib_a}));

    // The click hits the first lib_a, the one under app, so lib_c appears between it and lib_b.
    driver.click("lib_a  v1.0.0");
    driver.frame();
    Shown open_lib_a = lib_a;
    open_lib_a.open = true;
    // The lib_a under tool stays closed, which shows that open state is kept per position in the
    // tree, not per package.
    EXPECT_EQ(tree(), (std::vector<Shown>{app, open_lib_a, lib_c, lib_b, tool, lib_a}))
        << "the same package under another parent stays closed";

    // Closing app hides all of its children, so only app, tool and tool's lib_a remain.
    driver.click("app  v0.1.0");
    driver.frame();
    Shown closed_app = app;
    closed_app.open = false;
    EXPECT_EQ(tree(), (std::vector<Shown>{closed_app, tool, lib_a}));
}

TEST_F(DependenciesViewTest, TheTreeIsAsWideAsTheViewWhateverIsOpen) {
    state.dependency_analysis = analysis_of(kWorkspaceMetadata);
    driver.frames(2);
    // The left edge of the "Resolved packages:" label gives the x position where the view starts.
    const float view_width = driver.find("Resolved packages:")->rect.min_x;
    const auto root_width = [&] { return driver.find("app  v0.1.0")->rect.width(); };
    const float closed = root_width();
    // The central panel starts after the 180-point menu of a 1024-point window.
    EXPECT_GT(closed, (1024.0f - view_width) * 0.9f);
    driver.click("lib_a  v1.0.0");
    driver.frames(2);
    EXPECT_EQ(root_width(), closed) << "opening a node does not change the tree's width";
}

TEST_F(DependenciesViewTest, AnEnormousGraphCostsOnlyWhatIsOpen) {
    // Drawing all paths would be impossible, so this checks that only the rows of open headers are
    // built.
    state.dependency_analysis = analysis_of(layered_metadata(100));  // 2^100 paths
    driver.frames(2);
    // The anchor "200" is the package count label. Below it are the open root l0 and its two
    // closed children, l1 and r1.
    EXPECT_EQ(items_after("200").size(), 3u) << "the root and its two closed children";
    driver.click("l1  v1.0.0");
    driver.frame();
    const std::vector<ui::DrawnItem> shown = items_after("200");
    // After opening l1 the order is l0, l1, l2, r2, r1, so l2 is at index 2 and r1 at index 4.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[2].label, "l2  v1.0.0");
    EXPECT_EQ(shown[2].kind, ItemKind::CollapsingHeader);
    EXPECT_FALSE(shown[2].active) << "headers below the roots start closed at every depth";
    EXPECT_EQ(shown[4].label, "r1  v1.0.0");
}

TEST_F(DependenciesViewTest, AnEmptyPackageListGivesACountOfZeroAndNoTree) {
    // The root names a package that does not exist, which gives an analysis with a count of 0 and
    // no rows.
    state.analysis_rx = finished_job<DependencyAnalysis>(
        analysis_of(R"({"packages":[],"resolve":{"root":"gone","nodes":[]},"workspace_members":["gone"]})"));
    state.analyzing = true;
    driver.frames(2);
    // The hint is absent here, because an analysis exists even though it is empty.
    EXPECT_EQ(items_below_actions(), (Names{"Analysis completed. 0 packages found.", "Resolved packages:", "0"}));
}

TEST_F(DependenciesViewTest, TheProgressBlockFollowsTheStageAndTheDeclaredLength) {
    // Builds a progress record for the same package with a given index, total, stage, declared
    // length and bytes received.
    const auto record = [](std::size_t index, std::size_t total, const char* stage, std::optional<std::uint64_t> length,
                           std::uint64_t bytes) {
        return DownloadProgress{.content_length = length,
                                .label = "serde 1.0.197",
                                .stage = stage,
                                .total = total,
                                .index = index,
                                .bytes = bytes};
    };
    const struct {
        DownloadProgress progress;
        Names shown;
        std::vector<float> fractions;
    } cases[] = {
        {record(2, 5, "Processing", std::nullopt, 0),
         {"2 / 5 packages | serde 1.0.197 | Processing", "[2 / 5]"},
         {0.4f}},
        {record(0, 0, "Skipped", std::nullopt, 0), {"0 / 0 packages | serde 1.0.197 | Skipped"}, {}},
        {record(1, 4, "Downloading", 3145728, 1048576),
         {"1 / 4 packages | serde 1.0.197 | Downloading", "[1 / 4]", "Downloaded: 1.00 / 3.00 MB", "[33.3%]"},
         {0.25f, 1.0f / 3.0f}},
        {record(1, 4, "Downloading", 0, 0),
         {"1 / 4 packages | serde 1.0.197 | Downloading", "[1 / 4]", "Downloaded: 0.00 / 0.00 MB"},
         {0.25f}},
        {record(1, 4, "Downloading", std::nullopt, 1572864),
         {"1 / 4 packages | serde 1.0.197 | Downloading", "[1 / 4]", "Downloaded: 1.50 MB"},
         {0.25f}},
        // Two decimals round ties to even: 131072 bytes are exactly 0.125 MB.
        {record(1, 4, "Downloading", 1000, 131072),
         {"1 / 4 packages | serde 1.0.197 | Downloading", "[1 / 4]", "Downloaded: 0.12 / 0.00 MB", "[13107.2%]"},
         {0.25f, 1.0f}},
        {record(1, 4, "Verifying SHA-256", 3145728, 3145728),
         {"1 / 4 packages | serde 1.0.197 | Verifying SHA-256", "[1 / 4]"},
         {0.25f}},
    };
    // The status sits first below the actions, so each expected list starts with it.
    state.deps_status = "Downloading crates.io dependencies...";
    for (const auto& c : cases) {
        state.download_progress = c.progress;
        driver.frame();
        Names expected{state.deps_status};
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(items_below_actions(), expected) << c.progress.stage;

        // progress_lines is checked directly, because the drawn bars show only their text and not
        // their fractions.
        const ProgressLines lines = progress_lines(c.progress);
        std::vector<float> fractions;
        if (lines.packages_bar) fractions.push_back(lines.packages_bar->fraction);
        if (lines.percentage_bar) fractions.push_back(lines.percentage_bar->fraction);
        EXPECT_EQ(fractions, c.fractions) << c.shown.front();
    }
}

TEST_F(DependenciesViewTest, TheReportListsEveryEntryWithItsColouredStatus) {
    // Four skipped entries: one with a version, one without, one empty and one blank, to cover how
    // an entry is split into package and version.
    state.download_summary = summary_of({"serde 1.0.197"}, {"libc 0.2.153"}, {"app 0.1.0", "lonely", "", " \t "},
                                        {"alpha 2.1.0: SHA-256 checksum mismatch."});
    driver.frames(2);
    // The four count labels sit between the report heading and the table's first column header.
    EXPECT_EQ(labels_between("Dependency Download Report", "Package"),
              (Names{"Downloaded: 1", "Already present: 1", "Skipped: 4", "Failed: 1"}));

    struct Cell {
        std::string text;
        std::optional<ui::Color> color;
        bool operator==(const Cell&) const = default;
    };
    // Downloaded is green, already present light blue, skipped yellow and failed red; only the
    // status cell is coloured.
    constexpr ui::Color green{0, 255, 0}, light_blue{173, 216, 230}, yellow{255, 255, 0}, red{255, 0, 0};
    std::vector<Cell> cells;
    for (const ui::DrawnItem& item : items_after("Failed: 1")) cells.push_back({item.label, item.color});
    const auto row = [](std::string package, std::string version, std::string status, ui::Color color) {
        return std::vector<Cell>{
            {std::move(package), std::nullopt}, {std::move(version), std::nullopt}, {std::move(status), color}};
    };
    std::vector<Cell> expected = {{"Package", std::nullopt}, {"Version", std::nullopt}, {"Status", std::nullopt}};
    // Entries without a version show "-". Blank text is kept as the package name. A failure keeps
    // only "alpha" and "2.1.0:" in the table, while its error text stays out.
    for (const auto& r : {row("serde", "1.0.197", "Downloaded", green),
                          row("libc", "0.2.153", "Already present", light_blue), row("app", "0.1.0", "Skipped", yellow),
                          row("lonely", "-", "Skipped", yellow), row("", "-", "Skipped", yellow),
                          row(" \t ", "-", "Skipped", yellow), row("alpha", "2.1.0:", "Failed", red)}) {
        expected.insert(expected.end(), r.begin(), r.end());
    }
    // The hint still follows the report, because neither a status nor an analysis exists.
    expected.push_back({kHint, std::nullopt});
    EXPECT_EQ(cells, expected);
}

TEST_F(DependenciesViewTest, ACompletedDownloadListsTheFirstFiveFailuresInTheStatus) {
    std::vector<std::string> failed;
    // Seven failures, one more than the five the status lists, to check the cut-off.
    for (int i = 1; i <= 7; ++i) failed.push_back("p" + std::to_string(i) + " 1.0.0: failure " + std::to_string(i));
    state.download_rx = finished_job<DownloadSummary>(summary_of({"a 1"}, {}, {"b 2", "c 3"}, failed));
    state.downloading = true;
    driver.frames(2);
    // The first line gives the counts; each of the first five failures follows on its own line,
    // and p6 and p7 are left out.
    const std::string status =
        "Download completed. Downloaded: 1, already present: 0, skipped: 2, failed: 7.\n"
        "p1 1.0.0: failure 1\np2 1.0.0: failure 2\np3 1.0.0: failure 3\np4 1.0.0: failure 4\np5 1.0.0: failure 5";
    EXPECT_EQ(state.deps_status, status);
    EXPECT_TRUE(drawn(status)) << "one label, its line breaks starting new lines";
    int failed_rows = 0;
    // The table still has one "Failed" cell for each of the seven failures.
    for (const ui::DrawnItem& item : driver.items()) failed_rows += item.label == "Failed" ? 1 : 0;
    EXPECT_EQ(failed_rows, 7);
}

TEST_F(DependenciesViewTest, WithoutATreeTheReportTakesTheRoomBelowIt) {
    // A server that is down: every package fails with a long error, and the status lists five of them.
    std::vector<std::string> failed;
    for (int i = 1; i <= 124; ++i) {
        failed.push_back("package" + std::to_string(i) + " 1.0." + std::to_string(i) +
                         ": Download failed: error sending request for url (https://static.crates.io/crates/package" +
                         std::to_string(i) + "): Could not connect to server");
    }
    state.download_rx = finished_job<DownloadSummary>(summary_of({}, {}, {}, failed));
    state.downloading = true;
    // The window is 1024 by 768, so the height available below the status is limited.
    driver.set_display_size(1024, 768);
    driver.frames(2);
    int visible_failed_rows = 0;
    for (const ui::DrawnItem& item : driver.items()) visible_failed_rows += item.label == "Failed" && item.visible;
    EXPECT_GE(visible_failed_rows, 10) << "the report keeps no room for a tree that is not there";
}

// The report stays until the next download; the tree under it keeps room for its rows meanwhile.
TEST_F(DependenciesViewTest, AReportLeavesTheTreeRoomForItsRowsAndAFailedDownloadClearsIt) {
    // A generated workspace of 4 layers of 25 packages, with every package reported as downloaded,
    // so both the report and the tree are long.
    const GeneratedWorkspace workspace = generate_workspace(
        {.layers = 4, .packages_per_layer = 25, .dependencies_per_package = 4, .members = 25, .back_edges = 0});
    state.dependency_analysis = analysis_of(cargo_metadata_json(workspace));
    Names downloaded;
    for (const GeneratedPackage& package : workspace.packages) {
        downloaded.push_back(package.name + " " + package.version);
    }
    state.download_summary = summary_of(downloaded, {}, {}, {});
    // The package count label marks where the tree's rows begin.
    const std::string package_count = std::to_string(state.dependency_analysis->package_count);
    const auto visible_tree_rows = [&] {
        int rows = 0;
        for (const ui::DrawnItem& item : items_after(package_count)) rows += item.visible ? 1 : 0;
        return rows;
    };
    // The window's smallest size.
    driver.set_display_size(1024, 768);
    driver.frames(2);
    const int below_report = visible_tree_rows();
    EXPECT_GE(below_report, 10) << "the tree shows rows below a report of " << downloaded.size();
    EXPECT_TRUE(driver.find("Package")->visible) << "and the report its first ones";
    EXPECT_TRUE(driver.find("Downloaded", 5)->visible);

    // A failed result clears the report, replaces the status with the error, and leaves more
    // height for the tree.
    state.download_rx = finished_job<DownloadSummary>(
        std::unexpected(std::string("Cargo.lock was not found in the selected project.")));
    state.downloading = true;
    driver.frames(2);
    EXPECT_FALSE(state.download_summary);
    EXPECT_EQ(state.deps_status, "Dependency download failed: Cargo.lock was not found in the selected project.");
    EXPECT_FALSE(drawn("Dependency Download Report"));
    // More tree rows are visible than when the report was showing, which shows the freed height
    // went to the tree.
    EXPECT_GT(visible_tree_rows(), below_report) << "the tree takes the room the report left";
}

TEST_F(DependenciesViewTest, TheBlockEndsWithTheRunsLastRecordWhetherQueuedWithTheResultOrTakenEarlier) {
    // The records differ only in stage and index; the total is 1.
    const auto record = [](const char* stage, std::size_t index) {
        return DownloadProgress{.label = "serde 1.0.197", .stage = stage, .total = 1, .index = index};
    };
    {
        auto [progress, progress_rx] = make_channel<DownloadProgress>();
        auto [result, result_rx] = make_channel<Result<DownloadSummary>>();
        state.progress_rx = std::move(progress_rx);
        state.download_rx = std::move(result_rx);
        state.downloading = true;
        // The first frame takes the Processing record; the rest are queued together with the
        // result.
        progress.send(record("Processing", 0));
        driver.frame();
        progress.send(record("Downloading", 0));
        progress.send(record("Completed", 1));
        { auto closing = std::move(progress); }
        result.send(summary_of({"serde 1.0.197"}, {}, {}, {}));
        driver.frame();
        // In one frame the view drains the queued records before finishing, so the block shows the
        // last record rather than an earlier one.
        EXPECT_EQ(state.download_progress->stage, "Completed") << "the records queued with the result are taken";
        EXPECT_EQ(items_below_actions()[1], "1 / 1 packages | serde 1.0.197 | Completed");
        EXPECT_FALSE(state.progress_rx);
        EXPECT_FALSE(state.downloading);
    }
    {
        auto [progress, progress_rx] = make_channel<DownloadProgress>();
        auto [result, result_rx] = make_channel<Result<DownloadSummary>>();
        state.progress_rx = std::move(progress_rx);
        state.download_rx = std::move(result_rx);
        state.downloading = true;
        // This time the only record is queued and the channel closed before any result exists.
        progress.send(record("Completed", 1));
        { auto closing = std::move(progress); }
        driver.frame();
        EXPECT_FALSE(state.progress_rx) << "closed and drained";
        // Draining the closed progress channel drops its receiver, but the download is still
        // running until its result arrives.
        EXPECT_TRUE(state.downloading);
        result.send(summary_of({"serde 1.0.197"}, {}, {}, {}));
        driver.frame();
        // The record taken earlier stays in the block after the result ends the run.
        EXPECT_EQ(state.download_progress->stage, "Completed");
        EXPECT_EQ(items_below_actions()[1], "1 / 1 packages | serde 1.0.197 | Completed");
    }
}

TEST_F(DependenciesViewTest, DownloadRunsForTheTrimmedFolderWithTheProgramEndpoints) {
    HttpsServer server;  // answers 404 for every archive
    for (const std::string& name : kProjectNames) {
        SCOPED_TRACE(name);
        const std::filesystem::path project = tools.folder() / path_from_utf8(name);
        // app has no source, so it is skipped. serde names the registry and a checksum, so it is
        // fetched from the server and fails there.
        write_file(project / "Cargo.lock",
                   "version = 3\n\n"
                   "[[package]]\nname = \"app\"\nversion = \"0.1.0\"\n\n"
                   "[[package]]\nname = \"serde\"\nversion = \"1.0.197\"\n"
                   "source = \"registry+https://github.com/rust-lang/crates.io-index\"\n"
                   "checksum = \"3fb1c873e1b9b056a4dc4c0c198b24c3ffa059243875552b2bd0933b1aee4ce2\"\n");
        state.deps_dir = " " + utf8_from_path(project) + " ";
        // An old report and an old progress record are set up to check which of them the click
        // clears.
        state.download_summary = summary_of({"old 1.0.0"}, {}, {}, {});
        state.download_progress = DownloadProgress{.label = "old 1.0.0", .stage = "Completed", .total = 1, .index = 1};
        driver.frame();

        const std::size_t requests_before = server.requests().size();
        {
            // The run takes its copy when it starts.
            const ScopedEndpoints local({.static_files = server.base_url(), .ca_file = server.ca_file()});
            driver.click("Download Dependencies");
        }
        EXPECT_TRUE(state.downloading);
        EXPECT_TRUE(state.download_rx);
        EXPECT_EQ(state.deps_status, "Downloading crates.io dependencies...");
        EXPECT_FALSE(state.download_progress) << "the old progress goes at once";
        ASSERT_TRUE(state.download_summary) << "the old report stays until the result";
        EXPECT_EQ(state.download_summary->downloaded, Names{"old 1.0.0"});

        wait_while(state.downloading);
        EXPECT_FALSE(state.download_rx);
        EXPECT_FALSE(state.progress_rx);
        ASSERT_TRUE(state.download_summary);
        // app is skipped, and serde's entry fails with an error prefixed by its name and version.
        EXPECT_EQ(state.download_summary->skipped, Names{"app 0.1.0"});
        ASSERT_EQ(state.download_summary->failed.size(), 1u);
        EXPECT_TRUE(state.download_summary->failed[0].starts_with("serde 1.0.197: "))
            << state.download_summary->failed[0];
        // A single failure gives exactly one listed failure line after the counts.
        EXPECT_EQ(state.deps_status, "Download completed. Downloaded: 0, already present: 0, skipped: 1, failed: 1.\n" +
                                         state.download_summary->failed[0]);
        EXPECT_GT(server.requests().size(), requests_before) << "the archive was asked of the local server";
        // The download folder is created inside the trimmed project path, not inside the padded
        // text.
        EXPECT_TRUE(std::filesystem::is_directory(project / "dependencies")) << "under the trimmed folder";
    }
}

TEST_F(DependenciesViewTest, APickedFolderClearsTheTreeAndStatusButKeepsTheDownloadBlocks) {
    state.dependency_analysis = analysis_of(kWorkspaceMetadata);
    state.deps_status = "Analysis completed. 5 packages found.";
    state.download_summary = summary_of({"serde 1.0.197"}, {}, {}, {});
    state.download_progress = DownloadProgress{.label = "serde 1.0.197", .stage = "Completed", .total = 1, .index = 1};
    // The field is padded with blanks to check that the picker opens at the trimmed folder.
    state.deps_dir = " " + tools.folder().string() + " ";
    driver.frame();
    {
        // A picker that returns nothing acts as a cancelled dialog; it is in effect only within
        // this block.
        ScriptedPicker cancelled(std::nullopt);
        driver.click("Browse...");
        // The picker was opened once, at the trimmed folder.
        EXPECT_EQ(cancelled.start_folders, (std::vector<std::optional<std::string>>{tools.folder().string()}));
        EXPECT_TRUE(state.dependency_analysis) << "a cancelled pick changes nothing";
        EXPECT_EQ(state.deps_status, "Analysis completed. 5 packages found.");
    }
    const std::string chosen = (tools.folder() / "other").string();
    ScriptedPicker picker(chosen);
    driver.click("Browse...");
    EXPECT_EQ(state.deps_dir, chosen);
    // A chosen folder clears the tree and the status, while the progress block and the report
    // stay.
    EXPECT_FALSE(state.dependency_analysis);
    EXPECT_EQ(state.deps_status, "");
    EXPECT_TRUE(state.download_summary);
    EXPECT_TRUE(state.download_progress);
    driver.frame();
    EXPECT_TRUE(drawn("1 / 1 packages | serde 1.0.197 | Completed"));
    EXPECT_TRUE(drawn("Dependency Download Report"));
    // With no status and no tree left, the hint shows again below the download blocks.
    EXPECT_TRUE(drawn(kHint));
}

TEST_F(DependenciesViewTest, APickedFolderIsWhereTheAnalysisRunsAndWhereTheNextPickStarts) {
    // Scripted cargo answers immediately, since this test does not observe the running state.
    tools.on("cargo", {"metadata", "--format-version", "1", "--locked"}).out(kWorkspaceMetadata);
    for (const std::string& name : kProjectNames) {
        SCOPED_TRACE(name);
        const std::filesystem::path project = tools.folder() / path_from_utf8(name);
        write_file(project / "Cargo.toml", "[package]\nname = \"app\"\n");
        const std::string chosen = utf8_from_path(project);
        ScriptedPicker picker(chosen);
        driver.click("Browse...");
        EXPECT_EQ(state.deps_dir, chosen);

        driver.click("Analyze Dependencies");
        wait_while(state.analyzing);
        EXPECT_EQ(state.deps_status, "Analysis completed. 5 packages found.");
        ASSERT_FALSE(tools.calls_with_folders().empty());
        EXPECT_EQ(tools.calls_with_folders().back().folder, project);

        driver.click("Browse...");
        // The next Browse opens at the folder picked in this round.
        EXPECT_EQ(picker.start_folders.back(), chosen);
    }
}
