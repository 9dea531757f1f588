#include "app/app_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/fake_tools.h"

// POSIX folder names are bytes; Windows ones are always UTF-16 text.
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
