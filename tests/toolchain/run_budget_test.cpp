#include "toolchain/run_budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_tools.h"

namespace {

ProcessSpec probe(std::string argument) { return ProcessSpec{.program = "probe", .arguments = {std::move(argument)}}; }

}  // namespace

TEST(RunBudgetTogether, GivesTheResultsInTheSpecsOrderWhateverOrderTheRunsEnd) {
    FakeTools tools;
    tools.on("probe", {"first"}).sleep_ms(200).out("one");
    tools.on("probe", {"second"}).sleep_ms(100).err("two").exit(3);
    tools.on("probe", {"third"}).out("three");
    RunBudget budget;
    const auto results = budget.collect_together({probe("first"), probe("second"), probe("third"), probe("fourth")});

    ASSERT_EQ(results.size(), 4u);
    ASSERT_TRUE(results[0]) << results[0].error();
    EXPECT_EQ(results[0]->stdout_bytes, "one");
    ASSERT_TRUE(results[1]) << results[1].error();
    EXPECT_EQ(results[1]->stderr_bytes, "two");
    EXPECT_EQ(results[1]->status.code, 3);
    ASSERT_TRUE(results[2]) << results[2].error();
    EXPECT_EQ(results[2]->stdout_bytes, "three");
    ASSERT_TRUE(results[3]) << results[3].error();
    EXPECT_EQ(results[3]->status.code, 97) << "the fake has no behaviour for it";
    EXPECT_TRUE(budget.collect_together({}).empty());
}

TEST(RunBudgetTogether, AHungRunUsesUpTheBudgetAloneAndNothingStartsOnceItIsGone) {
    FakeTools tools;
    tools.on("probe", {"hang"}).hang();
    tools.on("probe", {"answer"}).out("answered");
    tools.on_any("other").out("other");
    // Long enough for the others to answer on a busy machine under wine, and for the hung fake to have
    // started: there, a child ended while still starting up can leave its console half-made.
    RunBudget budget(std::chrono::seconds(10));
    const auto results = budget.collect_together({probe("hang"), probe("answer"), ProcessSpec{.program = "other"}});

    ASSERT_EQ(results.size(), 3u);
    ASSERT_FALSE(results[0]);
    EXPECT_EQ(results[0].error(), "timed out after 10 s");
    ASSERT_TRUE(results[1]) << results[1].error();
    EXPECT_EQ(results[1]->stdout_bytes, "answered");
    ASSERT_TRUE(results[2]) << results[2].error();
    EXPECT_EQ(results[2]->stdout_bytes, "other");

    // Nothing is left, so neither the tool that used it up nor any other is started again.
    const auto calls = tools.calls().size();
    const auto later = budget.collect_together({probe("answer"), ProcessSpec{.program = "other"}});
    ASSERT_EQ(later.size(), 2u);
    for (const auto& result : later) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "timed out after 10 s");
    }
    const auto sequential = budget.collect(probe("answer"));
    ASSERT_FALSE(sequential);
    EXPECT_EQ(sequential.error(), "timed out after 10 s");
    EXPECT_EQ(tools.calls().size(), calls);
}
