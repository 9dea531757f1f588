/*
 * Tests the online catalog view by driving its UI against a local HTTPS server. Each test sets
 * fields of the shared app state, draws frames, clicks or types, and then checks either the labels
 * drawn or the state the view changed. The fixture points the program's endpoints at the local
 * server and restores the earlier endpoints when it is destroyed, so no test reaches the public
 * catalog. The helpers cut the drawn items down to the view's part and then to the part from a
 * given label on. Install, load and search tests first check the state set in the click's own
 * frame. They then call finish_operation before checking the result text and the requests the
 * server recorded.
 */
#include "app/views/online_catalog_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/endpoints.h"
#include "online/catalog_fixtures.h"
#include "online/catalog_server.h"
#include "tool_calls.h"
#include "view_fixture.h"

using ui::ItemKind;

namespace {

using Names = std::vector<std::string>;

// Target triples reused as installed and online entries across the tests.
constexpr const char* kLinux = "x86_64-unknown-linux-gnu";
constexpr const char* kWasm = "wasm32-unknown-unknown";

// Every catalog request goes to a local server for the whole test.
class OnlineCatalogViewTest : public ViewFixture {
protected:
    // The endpoints are swapped in the constructor body, which runs after every member is
    // initialized. That makes both server and public_endpoints ready here.
    OnlineCatalogViewTest() : ViewFixture(View::OnlineCatalog) { set_program_endpoints(endpoints_of(server)); }
    // Puts back the endpoints captured before the swap, so a later test does not talk to this
    // test's destroyed server.
    ~OnlineCatalogViewTest() override { set_program_endpoints(public_endpoints); }

    // The menu draws the same words first, so the tab buttons are the second items with them.
    void click_tab(std::string_view label) { driver.click(label, 1); }
    // A grid places its columns from its second frame on.
    void show_tab(std::string_view label) {
        click_tab(label);
        // Tests that compare grid rows or positions use show_tab. Tests that check what the
        // click's own frame drew use click_tab.
        driver.frame();
    }
    // Index 1 skips the menu item with the same label, as in click_tab.
    const ui::DrawnItem* tab(std::string_view label) const { return driver.find(label, 1); }

    // The labels the view draws below the dispatcher's heading.
    Names view_labels() const {
        Names found;
        // Stays false until the heading is seen, so the menu and anything else drawn before the
        // heading are left out.
        bool inside = false;
        for (const ui::DrawnItem& item : driver.items()) {
            // The push comes before the heading check, so the heading's own label is not included.
            // Only items after the first matching heading are collected.
            if (inside) found.push_back(item.label);
            if (item.kind == ItemKind::Heading && item.label == "Online Catalog") inside = true;
        }
        return found;
    }

    // The labels of the view from `from` on, after the tab bar.
    Names labels_from(std::string_view from) const {
        Names shown = view_labels();
        // The search starts past the three tab buttons, clamped to the size so a short list does
        // not step beyond its end. For example, labels_from("Cargo Tools") finds the tab's heading
        // rather than the tab button with the same words.
        const auto start = std::find(shown.begin() + std::min<std::size_t>(shown.size(), 3), shown.end(), from);
        // On a miss, the test is marked failed and start equals end, so an empty list is returned
        // and the comparison that follows also fails.
        if (start == shown.end()) ADD_FAILURE() << "no \"" << from << "\" in the view";
        return Names(start, shown.end());
    }

    Names requested_paths() const {
        Names paths;
        // Paths come back in the order the server received them, so back() is the latest request.
        for (const ReceivedRequest& request : server.requests()) paths.push_back(request.path);
        return paths;
    }

    HttpsServer server;
    const Endpoints public_endpoints = program_endpoints();
};

// Each row gives name, channel and version, and the grid shows the channel first. "1.75" and
// "1.75.0" differ only in precision. Only the full "1.75.0" matches an installed toolchain, so the
// two rows must show different statuses.
const std::vector<OnlineToolchain> kToolchainRows = {
    {"stable", "stable", "1.76.0"},
    {"nightly", "nightly", "1.78.0-nightly"},
    {"beta", "beta", "1.77.0-beta.5"},
    {"1.75", "release", "1.75"},
    {"1.75.0", "release", "1.75.0"},
};

}  // namespace

// The shared catalog_status line appears on every tab between the tab's controls and its
// empty-list text, and only while it is non-empty.
TEST_F(OnlineCatalogViewTest, EachTabShowsItsControlsAndTheSharedStatusLineInItsPlace) {
    const struct {
        const char* tab;
        Names empty;
        Names with_status;
    } cases[] = {
        {"Toolchains",
         {"Available Rust Toolchains", "Refresh Online Toolchains", "No online toolchains loaded."},
         {"Available Rust Toolchains", "Refresh Online Toolchains", "Loaded 4 online targets.",
          "No online toolchains loaded."}},
        {"Targets",
         {"Available Rust Targets", "Load Stable", "Load Beta", "Load Nightly", "No online targets loaded."},
         {"Available Rust Targets", "Load Stable", "Load Beta", "Load Nightly", "Loaded 4 online targets.",
          "No online targets loaded."}},
        {"Cargo Tools",
         {"Cargo Tools", "Search:", "search_query", "Search", "No Cargo tools found."},
         {"Cargo Tools", "Search:", "search_query", "Search", "Loaded 4 online targets.", "No Cargo tools found."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        show_tab(c.tab);
        // Clearing the status and drawing a new frame gives the layout without the status line,
        // starting from the same tab.
        state.catalog_status.clear();
        driver.frame();
        const Names shown = view_labels();
        // The first three labels after the heading are always the tab bar, whichever tab is
        // active.
        EXPECT_EQ(Names(shown.begin(), shown.begin() + 3), (Names{"Toolchains", "Targets", "Cargo Tools"}));
        EXPECT_EQ(labels_from(c.empty.front()), c.empty);
        EXPECT_TRUE(tab(c.tab)->active);

        // The same text is used on every tab, so the status line does not depend on which kind of
        // data it reports.
        state.catalog_status = "Loaded 4 online targets.";
        driver.frame();
        EXPECT_EQ(labels_from(c.with_status.front()), c.with_status);
    }
}

// Uses click_tab without a further frame, to show that the chosen tab's contents replace the old
// ones in the very frame of the click.
TEST_F(OnlineCatalogViewTest, ATabChosenInAFrameIsDrawnInThatFrame) {
    click_tab("Cargo Tools");
    EXPECT_TRUE(drawn("Search:")) << "the click's own frame";
    EXPECT_EQ(state.catalog_tab, CatalogTab::CargoTools);

    click_tab("Targets");
    EXPECT_EQ(state.catalog_tab, CatalogTab::Targets);
    EXPECT_TRUE(drawn("Load Stable"));
    EXPECT_FALSE(drawn("Search:"));
    // "Cargo Tools" comes after "Targets" in the bar, so it is drawn after the click has been
    // handled and already compares against the new tab.
    EXPECT_FALSE(tab("Cargo Tools")->active) << "drawn after the click, against the new tab";

    // After a full frame, every tab button agrees with the new tab.
    driver.frame();
    EXPECT_TRUE(tab("Targets")->active);
    EXPECT_FALSE(tab("Toolchains")->active);
}

TEST_F(OnlineCatalogViewTest, InstalledCellsFollowTheInstalledLists) {
    // Installed toolchains carry a host suffix, and the nightly one also has a date. Yet the
    // "stable" and "nightly" rows both show INSTALLED, while "beta" and "1.75" do not.
    state.toolchains = {{"stable-x86_64-unknown-linux-gnu"},
                        {"nightly-2024-02-08-x86_64-unknown-linux-gnu"},
                        {"1.75.0-x86_64-unknown-linux-gnu"}};
    state.online_toolchains = kToolchainRows;
    driver.frame();
    EXPECT_EQ(labels_from("Channel"),
              (Names{"Channel", "Name", "Version", "Status", "Action",                            //
                     "stable", "stable", "1.76.0", "INSTALLED", "",                                 //
                     "nightly", "nightly", "1.78.0-nightly", "INSTALLED", "",                       //
                     "beta", "beta", "1.77.0-beta.5", "NOT INSTALLED", "Install",                   //
                     "release", "1.75", "1.75", "NOT INSTALLED", "Install",                         //
                     "release", "1.75.0", "1.75.0", "INSTALLED", ""}));

    // "wasm32" is only a prefix of kWasm, and kWasm still shows NOT INSTALLED, so a target counts
    // as installed only on a whole-name match.
    state.installed_targets = {kLinux, "wasm32"};
    state.online_targets = {"aarch64-apple-darwin", kWasm, kLinux};
    show_tab("Targets");
    EXPECT_EQ(labels_from("Target"), (Names{"Target", "Status", "Action",                              //
                                            "aarch64-apple-darwin", "NOT INSTALLED", "Install",        //
                                            kWasm, "NOT INSTALLED", "Install",                         //
                                            kLinux, "INSTALLED", ""}));

    // The installed tool is "cargo", not "cargo-watch", so cargo-watch stays NOT INSTALLED, again
    // by whole name. Installed rows show an empty Action cell.
    state.cargo_tools = {"ripgrep", "cargo"};
    state.crate_results = {
        {.name = "ripgrep",
         .version = "14.1.0",
         .description = "Fast search",
         .repository = "https://github.com/BurntSushi/ripgrep",
         .downloads = 1234567},
        {.name = "cargo-watch", .documentation = "https://docs.rs/cargo-watch"},
    };
    show_tab("Cargo Tools");
    // Missing fields show as an empty version and description, "0" downloads, and "-" for a link
    // that is absent.
    EXPECT_EQ(labels_from("Name"),
              (Names{"Name", "Version", "Downloads", "Description", "Repository", "Documentation", "Action",  //
                     "ripgrep", "14.1.0", "1234567", "Fast search", "Repository", "-", "INSTALLED",         //
                     "cargo-watch", "", "0", "", "-", "Documentation", "Install"}));
    // Index 0 is the column header, so index 1 is ripgrep's link cell. Its label is the column
    // name and its value the repository address.
    const ui::DrawnItem* link = driver.find("Repository", 1);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->kind, ItemKind::Hyperlink);
    EXPECT_EQ(link->value, "https://github.com/BurntSushi/ripgrep");
}

// Each tab's grid has its own gaps. Targets use 20 between columns, and Cargo Tools use 10 between
// the header row and the first row.
TEST_F(OnlineCatalogViewTest, GridsKeepTheirColumnAndRowSpacing) {
    state.online_toolchains = kToolchainRows;
    state.online_targets = {kLinux, kWasm};
    state.crate_results = {{.name = "ripgrep"}, {.name = "bacon"}};
    const struct {
        const char* tab;
        const char* first_header;
        const char* second_header;
        const char* first_cell;
        float column_gap;
        float row_gap;
    } cases[] = {
        {"Toolchains", "Channel", "Name", "stable", 15.0f, 6.0f},
        {"Targets", "Target", "Status", kLinux, 20.0f, 6.0f},
        {"Cargo Tools", "Name", "Version", "ripgrep", 15.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        show_tab(c.tab);
        const ui::Rect header = driver.find(c.first_header)->rect;
        // The grid is the last thing drawn: every item from its header on is a cell.
        float first_column_end = header.max_x;
        // One past the last drawn item, so the scan below covers the header and every cell after
        // it.
        const ui::DrawnItem* end = driver.items().data() + driver.items().size();
        for (const ui::DrawnItem* item = driver.find(c.first_header); item != end; ++item) {
            if (item->rect.min_x == header.min_x) first_column_end = std::max(first_column_end, item->rect.max_x);
        }
        EXPECT_FLOAT_EQ(driver.find(c.second_header)->rect.min_x - first_column_end, c.column_gap);
        EXPECT_FLOAT_EQ(driver.find(c.first_cell)->rect.min_y - header.max_y, c.row_gap);
    }
}

TEST_F(OnlineCatalogViewTest, ARowWhoseNameIsNotPlainOffersNoInstall) {
    // A name starting with "-" gets INVALID NAME in place of Install, while a dated nightly name
    // with digits and dashes is accepted.
    state.online_toolchains = {{"--force", "release", "--force"}, {"nightly-2024-02-08", "nightly", "x"}};
    driver.frame();
    EXPECT_EQ(labels_from("--force"), (Names{"--force", "--force", "NOT INSTALLED", "INVALID NAME", "nightly",
                                             "nightly-2024-02-08", "x", "NOT INSTALLED", "Install"}));

    // Dots in a target name are accepted, while a leading "-" or an inner space makes it invalid.
    state.online_targets = {"-Zbuild-std", "thumbv8m.main-none-eabi", "wasm32 --help"};
    show_tab("Targets");
    EXPECT_EQ(labels_from("-Zbuild-std"), (Names{"-Zbuild-std", "NOT INSTALLED", "INVALID NAME",         //
                                                 "thumbv8m.main-none-eabi", "NOT INSTALLED", "Install",  //
                                                 "wasm32 --help", "NOT INSTALLED", "INVALID NAME"}));

    // A crate name starting with "-" or with a digit is refused, while one with an underscore is
    // accepted.
    state.crate_results = {{.name = "--git=https://example.com/x"}, {.name = "serde_json"}, {.name = "1password"}};
    show_tab("Cargo Tools");
    EXPECT_EQ(labels_from("--git=https://example.com/x"),
              (Names{"--git=https://example.com/x", "", "0", "", "-", "-", "INVALID NAME",  //
                     "serde_json", "", "0", "", "-", "-", "Install",                        //
                     "1password", "", "0", "", "-", "-", "INVALID NAME"}));
}

// Clicking the first row's Install starts that row's job. The second row, drawn later in the same
// frame, is already disabled, and so is every Install in the frame after.
TEST_F(OnlineCatalogViewTest, RowInstallStartsTheInstallJobAndDisablesTheLaterRowsAtOnce) {
    state.online_toolchains = {{"beta", "beta", ""}, {"nightly", "nightly", ""}};
    state.online_targets = {kWasm, kLinux};
    state.crate_results = {{.name = "bacon"}, {.name = "ripgrep"}};
    const struct {
        const char* tab;
        const char* program;
        std::vector<std::string> arguments;
    } cases[] = {
        {"Toolchains", "rustup", {"toolchain", "install", "beta"}},
        {"Targets", "rustup", {"target", "add", kWasm}},
        {"Cargo Tools", "cargo", {"install", "bacon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        FakeTools machine;
        // Slow enough that the operation still runs in the frame after the click.
        machine.on(c.program, c.arguments).out("info: installing\n").sleep_ms(300);
        show_tab(c.tab);
        // The expected status is the program followed by each argument after one space, for
        // example "rustup target add" plus kWasm.
        std::string command = c.program;
        for (const std::string& argument : c.arguments) command += " " + argument;

        driver.click("Install");
        EXPECT_EQ(state.status, command);
        // Index 1 is the second row's button, which is drawn after the click has set the busy
        // state.
        EXPECT_FALSE(enabled("Install", 1)) << "the later row, drawn after the click";
        driver.frame();
        EXPECT_FALSE(enabled("Install"));
        // Tab buttons stay enabled while a job runs, so the user can still switch tabs.
        EXPECT_TRUE(tab("Toolchains")->enabled) << "tab buttons stay usable";

        finish_operation();
        // Only the clicked row's command ran, once.
        EXPECT_EQ(operation_calls(machine), (Names{command}));
        EXPECT_EQ(state.command_result, command + " completed successfully.");
    }
}

// While busy, every button on every tab is disabled but the tab bar and the search field still
// work. Clicking the disabled controls starts nothing and sends no request.
TEST_F(OnlineCatalogViewTest, WhileBusyOnlyTheTabsAndTheSearchFieldAreUsable) {
    state.online_toolchains = {{"beta", "beta", ""}};
    state.online_targets = {kWasm};
    state.crate_results = {{.name = "bacon"}};
    state.search_query = "rip";
    state.busy = true;
    state.status = "cargo install ripgrep";
    const struct {
        const char* tab;
        Names disabled;
    } cases[] = {
        {"Toolchains", {"Refresh Online Toolchains", "Install"}},
        {"Targets", {"Load Stable", "Load Beta", "Load Nightly", "Install"}},
        {"Cargo Tools", {"Search", "Install"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        show_tab(c.tab);
        EXPECT_TRUE(drawn(c.disabled.front())) << "the tab changed";
        for (const std::string& control : c.disabled) EXPECT_FALSE(enabled(control)) << control;
        for (const char* tab_label : {"Toolchains", "Targets", "Cargo Tools"}) EXPECT_TRUE(tab(tab_label)->enabled);
        // Clicks every disabled control of the tab; the checks after the loop show that none of
        // them had any effect.
        for (const std::string& control : c.disabled) driver.click(control);
    }
    EXPECT_TRUE(enabled("search_query"));
    driver.click("search_query");
    driver.type("grep");
    // The typed text is appended to the existing "rip", so the field kept its content and accepted
    // input while busy.
    EXPECT_EQ(state.search_query, "ripgrep");
    EXPECT_EQ(state.status, "cargo install ripgrep") << "no click started anything";
    EXPECT_EQ(state.online_targets, (Names{kWasm}));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(OnlineCatalogViewTest, LoadButtonsEmptyTheTargetsAndLoadTheirChannel) {
    state.installed_targets = {kLinux};
    // Scripted so that any installed-target listing during a load reports kLinux, and the grid
    // keeps showing it as INSTALLED after each load.
    tools.on("rustup", {"target", "list", "--installed"}).out(std::string(kLinux) + "\n");
    const struct {
        const char* button;
        const char* description;
        const char* path;
        Names later_buttons;
    } cases[] = {
        {"Load Stable", "Loading stable targets", "/dist/channel-rust-stable.toml", {"Load Beta", "Load Nightly"}},
        {"Load Beta", "Loading beta targets", "/dist/channel-rust-beta.toml", {"Load Nightly"}},
        {"Load Nightly", "Loading nightly targets", "/dist/channel-rust-nightly.toml", {}},
    };
    // All three channels answer with the same manifest, so each load must yield the same four
    // targets. Only the requested path tells the buttons apart.
    for (const auto& c : cases) server.answer(c.path, {.body = std::string(kChannelManifest)});
    show_tab("Targets");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Stale results from an earlier load, which each click must clear at once.
        state.online_targets = {"from-the-last-load"};
        state.catalog_status = "Loaded 1 online targets.";
        driver.frame();

        driver.click(c.button);
        EXPECT_EQ(state.status, c.description);
        EXPECT_TRUE(state.online_targets.empty());
        EXPECT_EQ(state.catalog_status, "");
        // The buttons after the clicked one in the tab are drawn after the click, so they already
        // show as disabled.
        for (const std::string& later : c.later_buttons) {
            EXPECT_FALSE(enabled(later)) << later << ", drawn after the click";
        }
        driver.frame();
        // The cleared list shows its empty text for as long as the job runs.
        EXPECT_TRUE(drawn("No online targets loaded.")) << "until the list arrives";

        finish_operation();
        EXPECT_EQ(state.command_result, std::string(c.description) + " completed successfully.");
        EXPECT_EQ(state.catalog_status, "Loaded 4 online targets.");
        EXPECT_EQ(state.online_targets, (Names{"aarch64-apple-darwin", "thumbv8m.main-none-eabi", kWasm, kLinux}));
        EXPECT_EQ(requested_paths().back(), c.path);
        driver.frame();
        EXPECT_EQ(value_after(kLinux), "INSTALLED");
    }
    // Exactly one request per button, so no load fetched twice or reused an earlier answer.
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(OnlineCatalogViewTest, RefreshOnlineToolchainsLoadsTheCatalogOrLeavesItEmptyOnFailure) {
    // The release list names a single versioned channel file. It becomes the "release" row named
    // and versioned after that file, while stable takes its version from the stable manifest.
    server.answer("/manifests.txt", {.body = "static.rust-lang.org/dist/2024-02-08/channel-rust-1.76.0.toml\n"});
    server.answer("/dist/channel-rust-stable.toml", {.body = std::string(kChannelManifest)});
    state.online_toolchains = {{"old", "release", "old"}};
    state.catalog_status = "Found 3 Cargo tools.";
    driver.frame();

    driver.click("Refresh Online Toolchains");
    EXPECT_EQ(state.status, "Loading online Rust toolchains");
    // The old rows and status are cleared at the click, before any answer arrives.
    EXPECT_TRUE(state.online_toolchains.empty());
    EXPECT_EQ(state.catalog_status, "");
    finish_operation();
    EXPECT_EQ(state.command_result, "Loading online Rust toolchains completed successfully.");
    driver.frame();
    // Nightly and beta rows get an empty version, because only stable and the listed release are
    // fetched.
    EXPECT_EQ(labels_from("Loaded 4 online toolchains."),
              (Names{"Loaded 4 online toolchains.", "Channel", "Name", "Version", "Status", "Action",  //
                     "stable", "stable", "1.76.0", "NOT INSTALLED", "Install",                         //
                     "nightly", "nightly", "", "NOT INSTALLED", "Install",                             //
                     "beta", "beta", "", "NOT INSTALLED", "Install",                                   //
                     "release", "1.76.0", "1.76.0", "NOT INSTALLED", "Install"}));

    // A 404 on the release list fails the whole refresh. The error text quotes the HTTP status and
    // the local server's address.
    server.answer("/manifests.txt", {.status = 404, .body = "Not Found"});
    driver.click("Refresh Online Toolchains");
    finish_operation();
    EXPECT_EQ(state.command_result,
              "ERROR: HTTP status client error (404 Not Found) for url (" + server.url("/manifests.txt") + ")");
    driver.frame();
    // The rows were cleared at the click and nothing replaced them, so the tab shows no status
    // line and its empty text.
    EXPECT_EQ(labels_from("Available Rust Toolchains"),
              (Names{"Available Rust Toolchains", "Refresh Online Toolchains", "No online toolchains loaded."}));
}

TEST_F(OnlineCatalogViewTest, SearchSendsTheTrimmedTextAndKeepsTheField) {
    server.answer("/api/v1/crates",
                  {.body = R"({"crates":[{"name":"ripgrep","newest_version":"14.1.0","downloads":90},
                                          {"name":"ripgrep_all","max_version":"0.10.6","downloads":5}],
                              "meta":{"total":2}})",
                   .content_type = "application/json"});
    show_tab("Cargo Tools");
    driver.click("search_query");
    // Leading and trailing ideographic, ordinary and no-break spaces must all be trimmed before
    // the request is sent.
    driver.type("\u3000 ripgrep \u00a0");
    driver.press_enter();
    // Enter only leaves the field; the search starts only from the button.
    EXPECT_FALSE(state.busy) << "Enter only ends the editing";

    state.crate_results = {{.name = "old"}};
    state.catalog_status = "Loaded 2 online targets.";
    driver.click("Search");
    EXPECT_EQ(state.status, "Searching crates.io: ripgrep");
    EXPECT_TRUE(state.crate_results.empty());
    EXPECT_EQ(state.catalog_status, "");
    // The trimmed text is used only for the request and status, while the field keeps exactly what
    // was typed.
    EXPECT_EQ(state.search_query, "\u3000 ripgrep \u00a0");

    finish_operation();
    EXPECT_EQ(state.command_result, "Searching crates.io: ripgrep completed successfully.");
    ASSERT_EQ(server.requests().size(), 1u);
    // The query carries the trimmed term, a page size of 50 and sorting by downloads.
    EXPECT_EQ(server.requests().front().query, "q=ripgrep&per_page=50&sort=downloads");
    driver.frame();
    // A crate without newest_version shows its max_version instead, as with ripgrep_all.
    EXPECT_EQ(labels_from("Found 2 Cargo tools."),
              (Names{"Found 2 Cargo tools.", "Name", "Version", "Downloads", "Description", "Repository",
                     "Documentation", "Action",                                  //
                     "ripgrep", "14.1.0", "90", "", "-", "-", "Install",         //
                     "ripgrep_all", "0.10.6", "5", "", "-", "-", "Install"}));
}

TEST_F(OnlineCatalogViewTest, BlankSearchRecordsTheErrorAndChangesNothingElse) {
    show_tab("Cargo Tools");
    state.crate_results = {{.name = "bacon"}};
    state.catalog_status = "Found 1 Cargo tools.";
    // An empty string and a mix of space, no-break space and tab both count as blank.
    for (const char* typed : {"", " \u00a0\t"}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        state.search_query = typed;
        state.command_result.clear();
        driver.frame();
        driver.click("Search");
        // A blank term starts no job, and the results, status line and field keep their values.
        EXPECT_FALSE(state.busy);
        EXPECT_EQ(state.command_result, "ERROR: Enter a search term.");
        EXPECT_EQ(state.search_query, typed);
        EXPECT_EQ(state.crate_results.size(), 1u);
        EXPECT_EQ(state.catalog_status, "Found 1 Cargo tools.");
    }
    EXPECT_TRUE(server.requests().empty());
}
