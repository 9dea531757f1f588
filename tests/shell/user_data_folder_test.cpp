#include "platform/user_data_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/environment.h"
#include "support/scoped_variable.h"
#include "support/test_files.h"

#ifdef _WIN32
TEST(UserDataFolder, IsTheAppsFolderInTheRoamingApplicationData) {
    const auto roaming = environment_variable("APPDATA");
    ASSERT_TRUE(roaming);
    EXPECT_EQ(user_data_folder("Tolvane"), *roaming + "\\Tolvane");
}
#else
TEST(UserDataFolder, TakesAnAbsoluteXdgDataHomeElseTheHomesLocalShare) {
    const struct {
        std::optional<std::string> data_home;
        std::optional<std::string> home;
        std::optional<std::string> folder;
    } cases[] = {
        {"/data", "/home/me", "/data/Tolvane"},
        {"/" + unicode_folder_name, "/home/me", "/" + unicode_folder_name + "/Tolvane"},
        {std::nullopt, "/home/" + unicode_folder_name, "/home/" + unicode_folder_name + "/.local/share/Tolvane"},
        {"relative/data", "/home/me", "/home/me/.local/share/Tolvane"},
        {"", "/home/me", "/home/me/.local/share/Tolvane"},
        {std::nullopt, "/home/me", "/home/me/.local/share/Tolvane"},
        {std::nullopt, "", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ScopedVariable data_home("XDG_DATA_HOME", c.data_home);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(user_data_folder("Tolvane"), c.folder) << c.data_home.value_or("(unset)");
    }
}
#endif
