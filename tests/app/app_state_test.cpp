#include "app/app_state.h"

#include <gtest/gtest.h>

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
