#include "app/operations.h"

#include <gtest/gtest.h>

#include <future>

#include "app/app_state.h"
#include "app/result_text.h"
#include "support/eventually.h"
#include "support/fake_tools.h"

namespace {

const std::string kRule(60, '=');

// Polls as the frames would until the operation has ended.
void poll_until_idle(AppState& state) {
    const bool ended = eventually([&] {
        poll_operation_messages(state);
        return !state.busy;
    });
    ASSERT_TRUE(ended) << "the operation never ended";
}

// Starts a task and waits until it has sent everything, so one poll takes it all in one batch.
void run_to_completion(AppState& state, std::string description, std::function<void(OperationSender&)> body) {
    std::promise<void> sent;
    auto done = sent.get_future();
    start_operation(state, std::move(description), [body, &sent](OperationSender sender) {
        body(sender);
        sent.set_value();
    });
    done.wait();
}

// Every finished operation refreshes the environment: only fake tools may answer.
class Operations : public ::testing::Test {
protected:
    FakeTools tools;
};

}  // namespace

TEST(OperationResultText, FollowsTheOutcome) {
    const struct {
        CommandOutcome outcome;
        const char* text;
    } cases[] = {
        {{std::nullopt, 0, true}, "rustup target add wasm32 completed successfully."},
        {{std::nullopt, std::nullopt, true}, "rustup target add wasm32 completed successfully."},
        {{"connection refused", std::nullopt, false}, "ERROR: connection refused"},
        {{std::nullopt, 1, false}, "ERROR: rustup target add wasm32 failed. Exit code: Some(1)."},
        {{std::nullopt, -1073741515, false}, "ERROR: rustup target add wasm32 failed. Exit code: Some(-1073741515)."},
        {{std::nullopt, std::nullopt, false}, "ERROR: rustup target add wasm32 failed. Exit code: None."},
    };
    for (const auto& c : cases) EXPECT_EQ(operation_result_text("rustup target add wasm32", c.outcome), c.text);
}

TEST_F(Operations, RecordResultWritesTheBoxAndARuledBlockInTheLog) {
    AppState state;
    state.output_log = "earlier\n";
    record_result(state, "ERROR: Enter a toolchain name.");
    EXPECT_EQ(state.command_result, "ERROR: Enter a toolchain name.");
    EXPECT_EQ(state.output_log, "earlier\n\n" + kRule + "\nERROR: Enter a toolchain name.\n");
}

TEST_F(Operations, LifeCycleFromStartToRecordedResultAndRefresh) {
    AppState state;
    state.output_log = "before\n";
    state.toolchains = {{"stale-toolchain", false, false}};
    std::promise<void> release;
    auto released = release.get_future().share();
    start_operation(state, "Installing Rust", [released](OperationSender sender) {
        sender.send(OutputLine{"downloading"});
        released.wait();
        sender.send(OutputLine{"done"});
        sender.send(Finished{{std::nullopt, std::nullopt, true}});
    });
    EXPECT_TRUE(state.busy);
    EXPECT_EQ(state.status, "Installing Rust");
    EXPECT_EQ(state.progress, 0.0f);
    EXPECT_TRUE(state.operation_rx.has_value());
    EXPECT_EQ(state.output_log, "before\n\n Installing Rust\n");

    state.progress = 0.5f;
    release.set_value();
    poll_until_idle(state);
    EXPECT_EQ(state.output_log, "before\n\n Installing Rust\ndownloading\ndone\n\n" + kRule +
                                    "\nInstalling Rust completed successfully.\n");
    EXPECT_EQ(state.command_result, "Installing Rust completed successfully.");
    EXPECT_TRUE(state.status.empty());
    EXPECT_EQ(state.progress, 0.0f);
    EXPECT_FALSE(state.operation_rx.has_value());
    EXPECT_TRUE(state.toolchains.empty()) << "the environment was read again";
}

TEST_F(Operations, TheLastFinishedOfABatchDecidesAndLaterMessagesStillApply) {
    AppState state;
    run_to_completion(state, "rustup default beta", [](OperationSender& sender) {
        sender.send(Finished{{std::nullopt, 1, false}});
        sender.send(OutputLine{"after the first"});
        sender.send(Finished{{std::nullopt, 0, true}});
    });
    poll_operation_messages(state);
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(state.command_result, "rustup default beta completed successfully.");
    EXPECT_NE(state.output_log.find("after the first\n"), std::string::npos);
}

TEST_F(Operations, AWorkerEndingWithoutFinishedIsReportedAsTerminated) {
    AppState state;
    start_operation(state, "cargo install ripgrep", [](OperationSender sender) { sender.send(OutputLine{"partial"}); });
    poll_until_idle(state);
    EXPECT_EQ(state.command_result, "ERROR: Background operation terminated unexpectedly.");
    EXPECT_NE(state.output_log.find("partial\n"), std::string::npos);
    EXPECT_FALSE(state.operation_rx.has_value());
}

TEST_F(Operations, CatalogListsReplaceTheirFieldsWithACountedStatus) {
    AppState state;
    state.online_targets = {"old"};
    run_to_completion(state, "Loading stable targets", [](OperationSender& sender) {
        sender.send(OnlineToolchains{{{"stable", "stable", "1.83.0"}, {"beta", "beta", ""}}});
        sender.send(CrateResults{{CrateInfo{.name = "serde"}}});
        sender.send(OnlineTargets{{}});
        sender.send(Finished{{"no route to host", std::nullopt, false}});
    });
    poll_operation_messages(state);
    EXPECT_EQ(state.online_toolchains.size(), 2u);
    EXPECT_EQ(state.crate_results.size(), 1u);
    EXPECT_TRUE(state.online_targets.empty());
    EXPECT_EQ(state.catalog_status, "Loaded 0 online targets.");
    EXPECT_EQ(state.command_result, "ERROR: no route to host");
}

TEST_F(Operations, CatalogStatusTexts) {
    const struct {
        OperationMessage message;
        const char* status;
    } cases[] = {
        {OnlineToolchains{{{"stable", "stable", "1.83.0"}}}, "Loaded 1 online toolchains."},
        {OnlineTargets{{"a", "b", "c"}}, "Loaded 3 online targets."},
        {CrateResults{{CrateInfo{.name = "a"}, CrateInfo{.name = "b"}}}, "Found 2 Cargo tools."},
    };
    for (const auto& c : cases) {
        AppState state;
        OperationMessage message = c.message;
        run_to_completion(state, "Loading", [&message](OperationSender& sender) {
            sender.send(std::move(message));
            sender.send(Finished{{std::nullopt, std::nullopt, true}});
        });
        poll_operation_messages(state);
        EXPECT_EQ(state.catalog_status, c.status);
    }
}

TEST_F(Operations, ANewStartTakesOverAndTheOldWorkersMessagesAreLost) {
    AppState state;
    std::promise<void> release_old;
    auto old_released = release_old.get_future().share();
    std::promise<bool> old_send_result;
    auto old_sent = old_send_result.get_future();
    start_operation(state, "rustup toolchain install nightly", [old_released, &old_send_result](OperationSender sender) {
        old_released.wait();
        old_send_result.set_value(sender.send(Finished{{std::nullopt, 0, true}}));
    });
    start_operation(state, "rustup default stable", [](OperationSender sender) {
        sender.send(Finished{{std::nullopt, 3, false}});
    });
    release_old.set_value();
    EXPECT_FALSE(old_sent.get()) << "the old receiving end was released";
    poll_until_idle(state);
    EXPECT_EQ(state.command_result, "ERROR: rustup default stable failed. Exit code: Some(3).");
}
