#include "console/console_process.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/app_state.h"
#include "console/console_commands.h"
#include "console/console_polling.h"
#include "console/console_frames.h"
#include "platform/process_id.h"
#include "support/eventually.h"
#include "support/fake_tools.h"
#include "support/output_encoding_cases.h"
#include "support/process_presence.h"
#include "support/system_error_texts.h"

namespace {

const std::string kFinishedWith0 = "\n[Process finished with exit code 0]\n";

class ConsoleProcessTest : public ::testing::Test {
protected:
    void start(const std::string& program = "child") {
        auto process = spawn_console_process(program, {}, tools.folder().string());
        ASSERT_TRUE(process) << process.error();
        state.console_process = std::move(*process);
        state.running_command = program;
    }

    // Until the fake child has logged its call: ending a child that wine is still starting leaves it
    // half-started for good.
    void wait_until_started() {
        ASSERT_TRUE(poll_until(state, [&] { return !tools.calls().empty(); })) << "the child never started";
    }

    // Until the child has ended, without taking its end from the console.
    void wait_for_the_child_to_end() {
        const bool ended = eventually([&] {
            const auto status = state.console_process->child->try_wait();
            return !status || *status;
        });
        ASSERT_TRUE(ended) << "the child never ended";
    }

    FakeTools tools;
    AppState state;
};

struct LineEndCase {
    std::string bytes;
    std::string logged;
};

TEST_F(ConsoleProcessTest, EachLineIsLoggedWithoutItsLineEndFollowedByOneLineFeed) {
    const LineEndCase cases[] = {
        {"one\ntwo\nthree\n", "one\ntwo\nthree\n"},
        {"abc\r\n", "abc\n"},
        {"\n", "\n"},
        {"last without end", "last without end\n"},
        {"abc\r", "abc\r\n"},
        {"inner\rcarriage\n", "inner\rcarriage\n"},
    };
    for (const auto& [bytes, logged] : cases) {
        tools.on_any("child").raw_out(bytes);
        state.output_log.clear();
        start();
        poll_until_ended(state);
        EXPECT_EQ(state.output_log, logged + kFinishedWith0) << "output " << ::testing::PrintToString(bytes);
    }
}

TEST_F(ConsoleProcessTest, TheFinishTextCarriesTheExitCode) {
    const std::pair<int, std::string> cases[] = {
        {0, kFinishedWith0},
        {3, "\n[Process finished with exit code 3]\n"},
        {255, "\n[Process finished with exit code 255]\n"},
    };
    for (const auto& [code, text] : cases) {
        tools.on_any("child").exit(code);
        state.output_log.clear();
        start();
        poll_until_ended(state);
        EXPECT_EQ(state.output_log, text);
        EXPECT_EQ(state.running_command, "");
    }
}

TEST_F(ConsoleProcessTest, AKilledChildHasTheSystemsFinishText) {
    tools.on_any("child").hang();
    start();
    wait_until_started();
    ASSERT_TRUE(kill_console_process(*state.console_process));
    poll_until_ended(state);
#ifdef _WIN32
    // Windows ends it with exit code 1.
    EXPECT_EQ(state.output_log, "\n[Process finished with exit code 1]\n");
#else
    EXPECT_EQ(state.output_log, "\n[Process ended by a signal]\n");
#endif
}

TEST_F(ConsoleProcessTest, ALineThatIsNotUtf8IsShownDecodedAndEveryLineAfterItToo) {
    std::string following;
    for (int i = 0; i < 1000; ++i) following += "compiling unit " + std::to_string(i) + "\n";
    for (const auto& [bytes, shown] : kOutputEncodingCases) {
        // In the middle of a batch of good lines, and once more as the stream's unended last line.
        const std::string written = bytes + "\n" + following + bytes;
        const std::string logged = shown + "\n" + following + shown + "\n" + kFinishedWith0;
        for (const bool on_stderr : {false, true}) {
            auto child = tools.on_any("child");
            on_stderr ? child.raw_err(written) : child.raw_out(written);
            state.output_log.clear();
            start();
            poll_until_ended(state);
            EXPECT_EQ(state.output_log, logged) << ::testing::PrintToString(bytes) << (on_stderr ? " on stderr" : "");
        }
    }
}

TEST_F(ConsoleProcessTest, LinesWaitingInTheExitFrameComeBeforeTheFinishText) {
    tools.on_any("child").out("first\n").err("second\n").exit(0);
    start();
    // The exit is there when the first frame polls; the readers may pass on the last lines later.
    wait_for_the_child_to_end();
    poll_until(state, [&] { return !state.console_process; });
    EXPECT_FALSE(state.console_process);
    EXPECT_EQ(state.output_log.substr(state.output_log.size() - kFinishedWith0.size()), kFinishedWith0);
    EXPECT_TRUE(state.output_log.contains("first\n"));
    EXPECT_TRUE(state.output_log.contains("second\n"));
}

TEST_F(ConsoleProcessTest, AChildThatExitsRightAfterAFloodOfOutputLosesNoLine) {
    std::string lines;
    constexpr int kLines = 100000;
    for (int i = 0; i < kLines; ++i) lines += "line " + std::to_string(i) + "\n";
    tools.on_any("child").raw_out(lines);
    start();
    poll_until_ended(state);
    EXPECT_EQ(state.output_log, lines + kFinishedWith0);
}

TEST_F(ConsoleProcessTest, StandardInputStaysOpenUntilStop) {
    tools.on_any("child").echo_stdin("got: ");
    start();
    for (const std::string input : {"hello", " "}) {
        state.console_input = input;
        send_console_input(state);
        EXPECT_EQ(state.console_input, "");
        const std::string echoed = "got: " + input + "\n";
        ASSERT_TRUE(poll_until(state, [&] { return state.output_log.ends_with(echoed); })) << state.output_log;
    }
    // Still reading its input, so still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    poll_console_process(state);
    ASSERT_TRUE(state.console_process);

    stop_console_process(state);
    poll_console_process(state);
    EXPECT_EQ(state.output_log, "got: hello\ngot:  \n\n[Process terminated by user]\n") << "no finish text follows";
    EXPECT_FALSE(state.console_process);
    EXPECT_EQ(state.running_command, "");
}

TEST_F(ConsoleProcessTest, AMegabyteOfInputToASlowReaderArrivesWholeAndInOrder) {
    // Asleep while the input is given, so almost all of it waits in the queue, not in the pipe.
    tools.on_any("child").sleep_ms(300).echo_stdin("");
    start();
    std::string expected;
    for (int paste = 0; paste < 10; ++paste) {
        std::string pasted;
        for (int line = 0; line < 7000; ++line) pasted += "paste " + std::to_string(paste) + " line " + std::to_string(line);
        // Sent as one line each, as the input field does.
        state.console_input = pasted;
        send_console_input(state);
        ASSERT_EQ(state.console_input, "") << state.output_log;
        expected += pasted + "\n";
    }
    ASSERT_GT(expected.size(), 1u << 20);
    EXPECT_TRUE(poll_until(state, [&] { return state.output_log.size() >= expected.size(); }));
    EXPECT_EQ(state.output_log, expected);
    stop_console_process(state);
}

TEST_F(ConsoleProcessTest, StopEndsAChildThatNeverReadsItsQueuedInput) {
    // As the program does at start: the writer's pipe breaks when the child is stopped.
    ignore_broken_pipe_signal();
    tools.on_any("child").hang();
    start();
    // Far more than a pipe holds: writing it on this thread would wait for a reader for ever.
    state.console_input = std::string(4 << 20, 'x');
    send_console_input(state);
    EXPECT_EQ(state.console_input, "");
    wait_until_started();
    ASSERT_TRUE(state.console_process);
    stop_console_process(state);
    EXPECT_EQ(state.output_log, "\n[Process terminated by user]\n");
    EXPECT_FALSE(state.console_process);
}

TEST_F(ConsoleProcessTest, StopFreesAPasteThatAProgramHoldingTheInputNeverReads) {
    ignore_broken_pipe_signal();
    // The child reads the start of the paste, so its writer is inside that write; the child's own child
    // holds the input after Stop and never reads, so the write could wait for ever.
    tools.on_any("child").start("holder").read_stdin(1).out("reading\n").hang();
    tools.on_any("holder").record_process_id().hang();
    start();
    ASSERT_TRUE(poll_until(state, [&] { return !tools.process_ids("holder").empty(); }));
    state.console_input = std::string(32 << 20, 'x');
    send_console_input(state);
    EXPECT_EQ(state.console_input.capacity(), std::string().capacity()) << "the field keeps no buffer";
    ASSERT_TRUE(poll_until(state, [&] { return state.output_log == "reading\n"; })) << state.output_log;
    const std::weak_ptr<const void> writer = state.console_process->stdin_writer->shared_state();

    stop_console_process(state);
    EXPECT_TRUE(eventually([&] { return writer.expired(); })) << "the writer's thread and the paste live on";
    for (const std::uint64_t holder : tools.process_ids("holder")) end_process(holder);
}

TEST_F(ConsoleProcessTest, AChildWhoseOwnChildKeepsTheOutputOpenEndsWithItsExitCode) {
    tools.on_any("child").out("before\n").start("holder").exit(7);
    tools.on_any("holder").record_process_id().hang();
    start();
    poll_until_ended(state);
    EXPECT_EQ(state.output_log, "before\n\n[Process finished with exit code 7]\n");
    EXPECT_EQ(state.running_command, "");
    ASSERT_TRUE(poll_until(state, [&] { return !tools.process_ids("holder").empty(); }));
    for (const std::uint64_t holder : tools.process_ids("holder")) end_process(holder);
}

TEST_F(ConsoleProcessTest, StopAndTheProgramsExitEndTheProgramTheChildStartedWhetherOrNotTheChildStillRuns) {
    enum class Child { Runs, ExitedInTheGrace, Finished };
    const struct {
        const char* way;
        void (*end)(AppState&);
        Child child;
        const char* logged_at_the_end;
    } cases[] = {
        {"Stop", stop_console_process, Child::Runs, "\n[Process terminated by user]\n"},
        {"the program's exit", shut_down, Child::Runs, "\n[Process terminated by user]\n"},
        // The child is gone but the server holds its outputs, so the console still shows it running.
        {"Stop in the grace", stop_console_process, Child::ExitedInTheGrace, "\n[Process terminated by user]\n"},
        {"the program's exit in the grace", shut_down, Child::ExitedInTheGrace, "\n[Process terminated by user]\n"},
        // The console is done with the command, but what it left running still ends with the program.
        {"the program's exit after the command", shut_down, Child::Finished, kFinishedWith0.c_str()},
    };
    // The server has the child's outputs but writes nothing, so only being ended can end it.
    tools.on_any("server").record_process_id().hang();
    for (std::size_t round = 0; round < std::size(cases); ++round) {
        const auto& c = cases[round];
        if (c.child == Child::Runs) {
            tools.on_any("child").start("server").hang();
        } else {
            // Ends only once the server has its id written: wine leaves a program half-started for good
            // when its parent ends meanwhile.
            tools.on_any("child").start("server").wait_for_file(tools.process_ids_file("server")).exit(0);
        }
        state.output_log.clear();
        start();
        ASSERT_TRUE(eventually([&] { return tools.process_ids("server").size() == round + 1; })) << c.way;
        const std::uint64_t server = tools.process_ids("server").back();
        if (c.child == Child::ExitedInTheGrace) wait_for_the_child_to_end();
        if (c.child == Child::Finished) poll_until_ended(state);
        ASSERT_TRUE(process_running(server)) << c.way;
        c.end(state);
        EXPECT_FALSE(state.console_process) << c.way;
        EXPECT_TRUE(state.output_log.ends_with(c.logged_at_the_end)) << c.way << ": " << state.output_log;
        EXPECT_TRUE(eventually([&] { return !process_running(server); })) << c.way << " left the server running";
    }
    for (const std::uint64_t server : tools.process_ids("server")) end_process(server);
}

TEST_F(ConsoleProcessTest, InputToAChildThatHasGoneIsReportedAndKept) {
    // As the program does at start, so the closed pipe is an error rather than the end of the test.
    ignore_broken_pipe_signal();
    tools.on_any("child").exit(0);
    start();
    wait_for_the_child_to_end();
    // A busy system may close the ended child's end of the pipe a little later: until then a write
    // is still taken.
    eventually([&] {
        state.console_input = "hello";
        send_console_input(state);
        return !state.output_log.empty();
    });
    EXPECT_EQ(state.output_log, "ERROR writing stdin: " + broken_pipe_text() + "\n");
    EXPECT_EQ(state.console_input, "hello");
}

}  // namespace
