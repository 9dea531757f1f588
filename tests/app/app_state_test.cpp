#include "app/app_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/fake_tools.h"

TEST(AppStateCreate, StartsOnTheDashboardWithTheCurrentFolderAsBothProjectFolders) {
    FakeTools tools;
    const AppState state = AppState::create();
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(state.console_dir, here);
    EXPECT_EQ(state.deps_dir, here);
    EXPECT_EQ(state.view, View::Dashboard);
    EXPECT_EQ(state.catalog_tab, CatalogTab::Toolchains);
    EXPECT_FALSE(state.busy);
    EXPECT_FALSE(state.installation_status.has_value());
    EXPECT_TRUE(state.output_log.empty());
}

TEST(AppStateCreate, AFolderNameThatIsNotUnicodeGetsReplacementCharacters) {
    FakeTools tools;
    const auto previous = std::filesystem::current_path();
    char base_template[] = "/tmp/tolvane-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(base_template), nullptr);
    const std::string odd = std::string(base_template) + "/proj\xFF\xFEname";
    ASSERT_EQ(mkdir(odd.c_str(), 0700), 0);
    ASSERT_EQ(chdir(odd.c_str()), 0);

    const AppState state = AppState::create();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(base_template);

    const std::string expected = std::string(base_template) + "/proj\xEF\xBF\xBD\xEF\xBF\xBDname";
    EXPECT_EQ(state.console_dir, expected);
    EXPECT_EQ(state.deps_dir, expected);
}
