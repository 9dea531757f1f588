#include <gtest/gtest.h>

#include "support/real_tools.h"
#include "toolchain/environment_queries.h"

// Read-only queries against the machine's own rustup, where there is one.
TEST(RealRustup, QueriesFindAHostAndAToolchain) {
    if (!real_tool_available("rustup")) {
        GTEST_SKIP() << "no rustup on PATH: nothing to check against";
    }
    RunBudget budget;
    const InstalledEnvironment found = query_installed_environment(budget);
    EXPECT_FALSE(found.info.default_host.empty()) << found.info.rustup_version;
    EXPECT_FALSE(found.toolchains.empty());
}
