/*
 * Checks combine_outcomes, which folds the outcomes of a list job's runs into one: success only
 * when every run succeeded, otherwise the error or exit code of the last failed run.
 */
#include "toolchain/toolchain_jobs.h"

#include <gtest/gtest.h>

TEST(CombineOutcomes, ReportsTheLastFailedRun) {
    const CommandOutcome ok{.exit_code = 0, .success = true};
    const CommandOutcome exit1{.exit_code = 1};
    const CommandOutcome exit2{.exit_code = 2};
    const CommandOutcome missing{.error = "program not found"};
    const struct {
        std::vector<CommandOutcome> runs;
        std::optional<std::string> error;
        std::optional<int> exit_code;
        bool success;
    } cases[] = {
        {{}, std::nullopt, std::nullopt, true},
        {{ok, ok}, std::nullopt, std::nullopt, true},  // never the 0 of a successful run
        {{ok, exit1, ok}, std::nullopt, 1, false},
        {{missing, exit1}, std::nullopt, 1, false},
        {{exit1, missing}, "program not found", std::nullopt, false},
        {{exit2, exit1, ok}, std::nullopt, 1, false},
    };
    // Worked cases: {exit2, exit1, ok} gives 1, the later failure; {missing, exit1} gives 1 and no
    // error; {exit1, missing} gives the error and no exit code; no runs succeed.
    for (const auto& c : cases) {
        const CommandOutcome combined = combine_outcomes(c.runs);
        EXPECT_EQ(combined.error, c.error);
        EXPECT_EQ(combined.exit_code, c.exit_code);
        EXPECT_EQ(combined.success, c.success);
    }
}
