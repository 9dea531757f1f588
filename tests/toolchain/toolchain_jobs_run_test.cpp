/*
 * Tests the toolchain job workers by running them against FakeTools and reading back their
 * channel. Each worker runs its rustup or cargo command through the fakes, forwards every output
 * line, and ends with one Finished message carrying the outcome. A list job runs one command per
 * name and combines their outcomes. The calls that FakeTools records show which commands ran and
 * in which order.
 */
#include <gtest/gtest.h>

#include "support/fake_tools.h"
#include "toolchain/toolchain_jobs.h"

namespace {

// What a worker sent, split by kind, each list in the order sent.
struct JobMessages {
    std::vector<std::string> lines;
    std::vector<CommandOutcome> finished;
};

// Drains only what is already queued, so call it after the worker has returned; messages of any
// other kind are ignored.
JobMessages messages_of(OperationReceiver& receiver) {
    JobMessages messages;
    for (auto& message : receiver.drain().items) {
        if (auto* line = std::get_if<OutputLine>(&message)) messages.lines.push_back(line->text);
        if (auto* finished = std::get_if<Finished>(&message)) messages.finished.push_back(finished->outcome);
    }
    return messages;
}

}  // namespace

TEST(ToolchainJobs, AListJobRunsEveryNameAndReportsTheFailure) {
    FakeTools tools;
    tools.on("rustup", {"component", "remove", "a"}).out("removed a\n");
    tools.on("rustup", {"component", "remove", "b"}).err("error: b is busy\n").exit(1);
    tools.on("rustup", {"component", "remove", "c"}).out("removed c\n");
    auto [sender, receiver] = make_channel<OperationMessage>();
    // The failure for "b" must not stop the run for "c", which still follows in list order.
    component_remove_worker({"a", "b", "c"}, sender);

    EXPECT_EQ(tools.calls(), (std::vector<std::string>{"rustup component remove a", "rustup component remove b",
                                                       "rustup component remove c"}));
    const JobMessages messages = messages_of(receiver);
    // Lines from standard error are forwarded among those from standard output, each without its
    // line end.
    EXPECT_EQ(messages.lines, (std::vector<std::string>{"removed a", "error: b is busy", "removed c"}));
    ASSERT_EQ(messages.finished.size(), 1u);
    EXPECT_FALSE(messages.finished[0].error.has_value());
    // The combined outcome carries the exit code of b's failed run and no error, because every
    // program was found.
    EXPECT_EQ(messages.finished[0].exit_code, 1);
    EXPECT_FALSE(messages.finished[0].success);
}

TEST(ToolchainJobs, SingleNameJobsRunTheirCommandAndFinishWithItsOutcome) {
    FakeTools tools;
    // on_any answers any arguments; the specific behaviour for "default no-such" must win over it,
    // which gives that case its exit code 1.
    tools.on_any("rustup").exit(0);
    tools.on("rustup", {"default", "no-such"}).err("error: toolchain 'no-such' is not installed\n").exit(1);
    tools.on_any("cargo").exit(0);
    const struct {
        void (*job)(std::string, OperationSender);
        const char* name;
        const char* call;
        std::optional<int> exit_code;
    } cases[] = {
        {toolchain_install_worker, "stable", "rustup toolchain install stable", 0},
        {toolchain_uninstall_worker, "beta", "rustup toolchain uninstall beta", 0},
        {default_toolchain_worker, "no-such", "rustup default no-such", 1},
        {target_add_worker, "wasm32-unknown-unknown", "rustup target add wasm32-unknown-unknown", 0},
        {target_remove_worker, "wasm32-unknown-unknown", "rustup target remove wasm32-unknown-unknown", 0},
        {cargo_install_worker, "ripgrep", "cargo install ripgrep", 0},
    };
    for (const auto& c : cases) {
        auto [sender, receiver] = make_channel<OperationMessage>();
        // One FakeTools serves every case and its calls accumulate, so each case checks for
        // exactly one new call.
        const auto calls_before = tools.calls().size();
        c.job(c.name, sender);
        const auto calls = tools.calls();
        ASSERT_EQ(calls.size(), calls_before + 1);
        EXPECT_EQ(calls.back(), c.call);
        const JobMessages messages = messages_of(receiver);
        ASSERT_EQ(messages.finished.size(), 1u);
        EXPECT_EQ(messages.finished[0].exit_code, c.exit_code) << c.call;
    }
}

TEST(ToolchainJobs, AnEmptyListOnlyFinishesWithSuccess) {
    FakeTools tools;
    auto [sender, receiver] = make_channel<OperationMessage>();
    // With no names, nothing runs and no lines are sent, yet one Finished still comes, with
    // success and no exit code.
    cargo_uninstall_worker({}, sender);
    const JobMessages messages = messages_of(receiver);
    EXPECT_TRUE(tools.calls().empty());
    EXPECT_TRUE(messages.lines.empty());
    ASSERT_EQ(messages.finished.size(), 1u);
    EXPECT_TRUE(messages.finished[0].success);
    EXPECT_FALSE(messages.finished[0].exit_code.has_value());
}
