// The signals that ask the program to end, taken as the program takes them: first thing in main.
#include "platform/exit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>

#include "platform/process.h"
#include "support/eventually.h"
#include "support/fake_tools.h"

namespace {

std::atomic<int> g_signals_taken = 0;

void count_signal() { ++g_signals_taken; }

class ExitSignal : public ::testing::TestWithParam<int> {};

TEST_P(ExitSignal, SentToTheProgramCallsTheFunctionInsteadOfEndingIt) {
    const int before = g_signals_taken;
    ASSERT_EQ(kill(getpid(), GetParam()), 0);
    EXPECT_TRUE(eventually([&] { return g_signals_taken > before; }));
}

TEST_P(ExitSignal, StillEndsAChildStartedMeanwhile) {
    FakeTools tools;
    tools.on_any("child").record_process_id().hang();
    auto child = start_process(ProcessSpec{.program = "child"});
    ASSERT_TRUE(child) << child.error();
    ASSERT_TRUE(eventually([&] { return !tools.process_ids("child").empty(); }));
    ASSERT_EQ(kill(static_cast<pid_t>(tools.process_ids("child")[0]), GetParam()), 0);
    std::optional<ExitStatus> status;
    const bool ended = eventually([&] {
        const auto waited = child->try_wait();
        if (waited && *waited) status = **waited;
        return status.has_value();
    });
    child->terminate();
    ASSERT_TRUE(ended) << "the child took no notice of the signal";
    EXPECT_EQ(status->code, std::nullopt) << "the child exited by itself";
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, ExitSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& signal) { return signal.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as in the program.
    if (const auto taken = take_exit_signals(count_signal); !taken) {
        std::fprintf(stderr, "could not take the exit signals: %s\n", taken.error().c_str());
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
