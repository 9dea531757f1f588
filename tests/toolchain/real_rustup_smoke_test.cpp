#include <gtest/gtest.h>

#include "support/real_tools.h"
#include "toolchain/environment_queries.h"

// Read-only queries against the machine's own rustup, where there is one.
TEST(RealRustup, QueriesFindAHostAndAToolchain) {
    if (!real_tool_available("rustup")) {
        GTEST_SKIP() << "no rustup on PATH: nothing to check against";
    }
    RunBudget budget;
    const auto [info, toolchains] = ask_together(budget, query_environment_info(), list_installed_toolchains());
    EXPECT_FALSE(info.default_host.empty()) << info.rustup_version;
    EXPECT_FALSE(toolchains.empty());
}
