/*
 * Tests run_captured and run_streaming against fakes that FakeTools scripts with output, exit
 * codes, sleeps or hangs. run_captured is asked through ask_together with a RunBudget, which
 * bounds its run, and gives either the trimmed standard output or an error text. run_streaming is
 * called directly with a channel's sender, returns a CommandOutcome once the program ends, and
 * leaves its lines as OutputLine messages for the receiver. A program the fakes were given no
 * behaviour for is reported as "program not found".
 */
#include "toolchain/command_runner.h"

#include <gtest/gtest.h>

#include "support/fake_tools.h"
#include "support/output_encoding_cases.h"
#include "toolchain/run_budget.h"

namespace {

// The output lines sent on a channel, in order.
std::vector<std::string> output_lines(OperationReceiver& receiver) {
    // Takes only what is already queued and skips every message that is not an OutputLine, so call
    // it after the run has returned.
    std::vector<std::string> lines;
    for (auto& message : receiver.drain().items) {
        if (auto* line = std::get_if<OutputLine>(&message)) lines.push_back(line->text);
    }
    return lines;
}

}  // namespace

// On success, text on standard error is ignored and standard output is trimmed at both ends. On
// failure, the trimmed standard error is the error and standard output is dropped; with nothing on
// standard error, the exit code is named instead.
TEST(RunCaptured, GivesTrimmedOutputOrTheRightErrorText) {
    FakeTools tools;
    tools.on("rustc", {"warns"}).err("warning: something\n").out("  rustc 1.83.0\r\n").exit(0);
    tools.on("rustc", {"quiet-fail"}).out("partial\n").exit(1);
    tools.on("rustc", {"loud-fail"}).out("lost\n").err("\n error: bad input \n").exit(2);
    // Only the outer line ends go: "a\r\nb\r\n\r\n" gives "a\r\nb", with the inner line end kept.
    tools.on("rustc", {"crlf"}).out("a\r\nb\r\n\r\n").exit(0);
    // A byte that is not valid UTF-8 is replaced in the text and the run still succeeds.
    tools.on("rustc", {"bad-bytes"}).raw_out("x\xFFy").exit(0);
    const struct {
        const char* argument;
        bool ok;
        const char* text;
    } cases[] = {
        {"warns", true, "rustc 1.83.0"},
        {"quiet-fail", false, "Command failed with exit code Some(1)."},
        {"loud-fail", false, "error: bad input"},
        {"crlf", true, "a\r\nb"},
        {"bad-bytes", true, "x\xEF\xBF\xBDy"},
    };
    // A budget per run: the text is under test here, not the budget, and six runs of a fake under wine on a
    // busy machine can take longer than one budget holds.
    for (const auto& c : cases) {
        RunBudget budget;
        const auto [result] = ask_together(budget, run_captured("rustc", {c.argument}));
        ASSERT_EQ(result.has_value(), c.ok) << c.argument;
        // Compares the value or the error text, whichever the case expects, so one check covers
        // both outcomes.
        EXPECT_EQ(c.ok ? *result : result.error(), c.text) << c.argument;
    }
    RunBudget budget;
    // This FakeTools has nothing for rustup, so the run fails before any program starts.
    const auto [missing] = ask_together(budget, run_captured("rustup", {"show"}));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "program not found");
}

TEST(RunCaptured, GivesTheTimeOutAsTheError) {
    FakeTools tools;
    // The fake prints a line and never exits; the partial output is not returned, only the
    // time-out, which names the budget in seconds.
    tools.on("rustup", {"show"}).out("Default host: x86_64-unknown-linux-gnu\n").hang();
    RunBudget budget(std::chrono::seconds(1));
    const auto [result] = ask_together(budget, run_captured("rustup", {"show"}));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "timed out after 1 s");
}

TEST(RunStreaming, ForwardsLinesWithoutTheirLineEnds) {
    FakeTools tools;
    // A "\n" or a "\r\n" ends a line. A lone "\r" before the end stays in the text, and the last
    // piece is still sent although nothing ends it.
    tools.on("cargo", {"build"}).raw_out("one\r\ntwo\n\nkeeps-cr\r\nlast\r").exit(0);
    auto [sender, receiver] = make_channel<OperationMessage>();
    const CommandOutcome outcome = run_streaming("cargo", {"build"}, sender);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_FALSE(outcome.error.has_value());
    EXPECT_EQ(output_lines(receiver), (std::vector<std::string>{"one", "two", "", "keeps-cr", "last\r"}));
}

// Each case's bytes come before 1000 good lines and again as the unended last line, so decoding
// must go on past a bad line and must not lose the final piece.
TEST(RunStreaming, ALineThatIsNotUtf8IsSentDecodedAndEveryLineAfterItToo) {
    std::vector<std::string> following;
    std::string following_bytes;
    for (int i = 0; i < 1000; ++i) {
        following.push_back("   Compiling unit " + std::to_string(i));
        following_bytes += following.back() + "\n";
    }
    FakeTools tools;
    for (const auto& [bytes, shown] : kOutputEncodingCases) {
        // In the middle of good lines, and once more as the stream's unended last line.
        tools.on("rustup", {"update"}).raw_out(bytes + "\n" + following_bytes + bytes).err("warning: one\n").exit(3);
        auto [sender, receiver] = make_channel<OperationMessage>();
        const CommandOutcome outcome = run_streaming("rustup", {"update"}, sender);
        EXPECT_EQ(outcome.exit_code, 3);
        // The two streams interleave in no fixed order; each keeps its own.
        std::vector<std::string> from_stdout;
        std::vector<std::string> from_stderr;
        for (std::string& line : output_lines(receiver)) {
            (line.starts_with("warning") ? from_stderr : from_stdout).push_back(std::move(line));
        }
        std::vector<std::string> expected{shown};
        expected.insert(expected.end(), following.begin(), following.end());
        expected.push_back(shown);
        // Printing the bytes names the failing encoding case.
        EXPECT_EQ(from_stdout, expected) << ::testing::PrintToString(bytes);
        EXPECT_EQ(from_stderr, (std::vector<std::string>{"warning: one"}));
    }
}

TEST(RunStreaming, AMissingProgramSendsNothing) {
    FakeTools tools;
    auto [sender, receiver] = make_channel<OperationMessage>();
    const CommandOutcome outcome = run_streaming("rustup", {"toolchain", "install", "stable"}, sender);
    EXPECT_EQ(outcome.error, "program not found");
    EXPECT_FALSE(outcome.exit_code.has_value());
    EXPECT_FALSE(outcome.success);
    // A program that never started has no exit code and puts nothing on the channel.
    EXPECT_TRUE(output_lines(receiver).empty());
}

TEST(RunStreaming, RunsToTheEndWhenTheReceiverIsGone) {
    FakeTools tools;
    // The sleep makes the second line be sent after the receiver is gone.
    tools.on("cargo", {"install", "ripgrep"}).out("Compiling\n").sleep_ms(50).out("Installed\n").exit(0);
    auto [sender, receiver] = make_channel<OperationMessage>();
    { OperationReceiver released = std::move(receiver); }
    EXPECT_TRUE(run_streaming("cargo", {"install", "ripgrep"}, sender).success);
}
