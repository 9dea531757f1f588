// The process layer against the compiled fake tool, so the same tests run on every system.

#include "platform/interruptible_pipe_writer.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/process_id.h"
#include "platform/utf8_path.h"
#include "support/eventually.h"
#include "support/fake_tools.h"
#include "support/pipe_text.h"
#include "support/process_presence.h"
#include "support/scoped_variable.h"
#include "support/system_error_texts.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace {

#ifdef _WIN32
constexpr char path_separator = ';';
#else
constexpr char path_separator = ':';
#endif

struct LimitedRun {
    Result<CollectedOutput> collected;
    std::chrono::seconds limit;
    // Absent when no run got as far as recording it.
    std::optional<std::uint64_t> probe_id;
};

// Runs the fake "probe" with limits of 4 s, 8 s, 16 s and so on until a run records the probe's id
// before the limit ends it: on a busy machine a child may not get as far as starting a program of its own
// in a few seconds. No limit here is shorter: under wine, a child ended while still starting up can leave
// its console half-made, holding the test runner's own output open for good.
LimitedRun run_probe_until_it_records_its_id(const FakeTools& tools) {
    for (std::chrono::seconds limit(4);; limit *= 2) {
        auto collected = run_and_collect(ProcessSpec{.program = "probe"}, {.limit = limit});
        const auto ids = tools.process_ids("probe");
        if (!ids.empty()) return {std::move(collected), limit, ids.front()};
        if (limit >= std::chrono::seconds(64)) return {std::move(collected), limit, std::nullopt};
    }
}

std::string timed_out_text(std::chrono::seconds limit) {
    return "timed out after " + std::to_string(limit.count()) + " s";
}

}  // namespace

TEST(ProcessWithFakeTool, ArgumentsArriveUnchangedAndSeparate) {
    // Blanks, quotes and backslashes are what a Windows command line must quote exactly.
    const std::vector<std::string> arguments = {
        "two words", "\"double\" and 'single'", "caf\xC3\xA9 \xE2\x9C\x93", "", "$HOME * ;|&^%PATH%",
        "back\\slash", "trailing\\", "trailing\\\\", "\\\"quoted\\\"", "\\\\\"", "-n", "tab\there", "new\nline",
        " ", "\"",
    };
    FakeTools tools;
    tools.on_any("probe");
    const auto collected = run_and_collect(ProcessSpec{.program = "probe", .arguments = arguments});
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_TRUE(collected->status.success()) << collected->stderr_bytes;
    const auto calls = tools.calls_with_folders();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, arguments);
}

TEST(ProcessWithFakeTool, ReportsTheExitCodeAsASigned32BitNumber) {
    std::vector<int> codes = {0, 1, 2, 255};
#ifdef _WIN32
    // Windows keeps all 32 bits; a crash reports an NTSTATUS such as 0xC0000005.
    codes.insert(codes.end(), {256, 70000, -1, -1073741819});
#endif
    FakeTools tools;
    for (const int code : codes) {
        tools.on_any("probe").exit(code);
        const auto collected = run_and_collect(ProcessSpec{.program = "probe"});
        ASSERT_TRUE(collected) << collected.error();
        EXPECT_EQ(collected->status.code, code);
        EXPECT_EQ(collected->status.success(), code == 0) << code;
    }
}

TEST(ProcessWithFakeTool, DrainsBothStreamsWhicheverComesFirst) {
    // A reader that finishes one stream before the other would stall on one of these switches.
    FakeTools tools;
    tools.on_any("probe")
        .raw_err(std::string(1500000, 'e'))
        .raw_out(std::string(2000000, 'o'))
        .raw_err(std::string(500000, 'e'));
    const auto collected = run_and_collect(ProcessSpec{.program = "probe"});
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_TRUE(collected->status.success());
    EXPECT_TRUE(collected->stdout_bytes == std::string(2000000, 'o')) << collected->stdout_bytes.size();
    EXPECT_TRUE(collected->stderr_bytes == std::string(2000000, 'e')) << collected->stderr_bytes.size();
}

TEST(ProcessWithFakeTool, OutputBytesPassUnchanged) {
    const std::string bytes = std::string("a\r\nb\nc\rd\0e\x1A\xFF", 12) + "end";
    FakeTools tools;
    tools.on_any("probe").raw_out(bytes).raw_err(bytes);
    const auto collected = run_and_collect(ProcessSpec{.program = "probe"});
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_EQ(collected->stdout_bytes, bytes);
    EXPECT_EQ(collected->stderr_bytes, bytes);
}

TEST(ProcessWithFakeTool, RunsInItsWorkingFolderOrTheParents) {
    FakeTools tools;
    tools.on_any("probe");
    TempFolder folder("tolvane-working folder " + unicode_folder_name);
    ASSERT_TRUE(run_and_collect(ProcessSpec{.program = "probe", .working_folder = utf8_from_path(folder.path())}));
    ASSERT_TRUE(run_and_collect(ProcessSpec{.program = "probe"}));
    const auto calls = tools.calls_with_folders();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].folder, folder.path());
    EXPECT_EQ(calls[1].folder, std::filesystem::current_path());
}

TEST(ProcessWithFakeTool, ReportsWhyTheChildCouldNotStart) {
    FakeTools tools;
    tools.on_any("probe");
    const auto missing_folder = utf8_from_path(tools.folder() / "missing");
    const struct {
        ProcessSpec spec;
        std::string error;
    } cases[] = {
        {{.program = "tolvane-test-no-such-program"}, "program not found"},
        {{.program = "probe", .working_folder = missing_folder}, missing_working_folder_text()},
    };
    for (const auto& c : cases) {
        const auto process = start_process(c.spec);
        ASSERT_FALSE(process) << c.spec.program;
        EXPECT_EQ(process.error(), c.error) << c.spec.program;
    }
    EXPECT_TRUE(tools.calls().empty());
}

TEST(ProcessWithFakeTool, FindsABareNameInTheFirstPathEntryThatHasIt) {
    FakeTools first;
    // The fakes work from a folder of any name.
    FakeTools second("tolvane-fake-tools-" + unicode_folder_name);
    first.on_any("probe").out("first\n");
    second.on_any("probe").out("second\n");
    second.on_any("only-second").out("second only\n");
    const std::string missing = utf8_from_path(second.folder() / "missing");
    const ScopedVariable path("PATH", missing + path_separator + utf8_from_path(first.folder()) + path_separator +
                                          utf8_from_path(second.folder()));
    const auto found = run_and_collect(ProcessSpec{.program = "probe"});
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(found->stdout_bytes, "first\n");
    const auto later = run_and_collect(ProcessSpec{.program = "only-second"});
    ASSERT_TRUE(later) << later.error();
    EXPECT_EQ(later->stdout_bytes, "second only\n");
    EXPECT_EQ(second.calls(), std::vector<std::string>{"only-second"});
}

TEST(ProcessWithFakeTool, StandardInputRoundTripsThroughAPipe) {
    FakeTools tools;
    tools.on_any("probe").echo_stdin("got: ");
    auto process = start_process(ProcessSpec{.program = "probe", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(process) << process.error();
    std::string input;
    std::string expected;
    for (int line = 0; line < 20000; ++line) {
        input += "line " + std::to_string(line) + "\n";
        expected += "got: line " + std::to_string(line) + "\n";
    }
    auto pipe = InterruptiblePipeWriter::open(std::move(*process->take_stdin()));
    ASSERT_TRUE(pipe) << pipe.error();
    // Released once written, so the probe sees the end of its input.
    std::jthread writer([pipe = std::move(*pipe), &input]() mutable {
        const auto written = pipe.write_all(input);
        EXPECT_TRUE(written) << written.error();
    });
    EXPECT_EQ(read_all(std::move(*process->take_stdout())), expected);
    writer.join();
    const auto status = process->wait();
    ASSERT_TRUE(status) << status.error();
    EXPECT_TRUE(status->success());
}

TEST(ProcessWithFakeTool, TryWaitTerminateAndWaitOnARunningChild) {
    FakeTools tools;
    tools.on_any("probe").hang();
    auto process = start_process(ProcessSpec{.program = "probe"});
    ASSERT_TRUE(process) << process.error();
    const auto running = process->try_wait();
    ASSERT_TRUE(running) << running.error();
    EXPECT_EQ(*running, std::nullopt);

    std::optional<Result<ExitStatus>> waited;
    std::jthread waiter([&] { waited = process->wait(); });
    // Ended only once it runs its own code: under wine, a child ended while still starting up can leave
    // its console half-made, holding the test runner's own output open for good.
    ASSERT_TRUE(eventually([&] { return tools.calls().size() == 1; }));
    ASSERT_TRUE(process->terminate());
    waiter.join();
    ASSERT_TRUE(waited && *waited);
#ifdef _WIN32
    // Terminated with exit code 1.
    EXPECT_EQ((*waited)->code, 1);
#else
    EXPECT_EQ((*waited)->code, std::nullopt);
#endif
    // Harmless once the child has ended, and the status stays as it was.
    EXPECT_TRUE(process->terminate());
    EXPECT_EQ(process->try_wait().value()->code, (*waited)->code);
}

TEST(ProcessWithFakeTool, AChildStillRunningAtTheLimitIsEndedAndReapedWithTheProgramItStarted) {
    FakeTools tools;
    // The probe records its id once the program it started runs its own code, so neither is ended
    // while still starting up.
    tools.on_any("probe")
        .out("partial\n")
        .start("server")
        .wait_for_file(tools.process_ids_file("server"))
        .record_process_id()
        .hang();
    tools.on_any("server").record_process_id().hang();
    const auto run = run_probe_until_it_records_its_id(tools);
    ASSERT_TRUE(run.probe_id) << "the probe never got as far as recording its id";
    ASSERT_FALSE(run.collected);
    EXPECT_EQ(run.collected.error(), timed_out_text(run.limit));
    EXPECT_FALSE(process_running(*run.probe_id));
    // Its id may still be on its way into the file the probe waited for.
    ASSERT_TRUE(eventually([&] { return !tools.process_ids("server").empty(); }));
    const auto servers = tools.process_ids("server");
    EXPECT_TRUE(eventually([&] { return std::ranges::none_of(servers, process_running); }))
        << "the program the probe started outlived the time-out";
    for (const std::uint64_t server : servers) end_process(server);
}

TEST(ProcessWithFakeTool, AChildThatLeavesAProgramHoldingItsOutputsIsCollectedWithItsExitCode) {
    FakeTools tools;
    // As a tool that starts a build server or a daemon and ends; the server's output is never waited for.
    tools.on_any("probe").out("done\n").start("server").wait_for_file(tools.process_ids_file("server")).exit(5);
    tools.on_any("server").record_process_id().hang();
    const auto collected = run_and_collect(ProcessSpec{.program = "probe"}, {.limit = std::chrono::seconds(20)});
    // Its id may still be on its way into the file the probe waited for.
    ASSERT_TRUE(eventually([&] { return !tools.process_ids("server").empty(); }));
    const auto servers = tools.process_ids("server");
    EXPECT_TRUE(process_running(servers[0])) << "the outputs were no longer held when the run returned";
    end_process(servers[0]);
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_EQ(collected->stdout_bytes, "done\n");
    EXPECT_EQ(collected->stderr_bytes, "");
    EXPECT_EQ(collected->status.code, 5);
}

TEST(ProcessWithFakeTool, AChildThatEndedIsNotRunningWhateverItsExitCode) {
    FakeTools tools;
    // 259 is what Windows reports for a process still running.
    tools.on_any("probe").record_process_id().exit(259);
    auto process = start_process(
        ProcessSpec{.program = "probe", .stdout_mode = StreamMode::Null, .stderr_mode = StreamMode::Null});
    ASSERT_TRUE(process) << process.error();
    ASSERT_TRUE(process->wait());
    // The Process still holds the ended child, so the system still knows it by its id.
    const auto probes = tools.process_ids("probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_FALSE(process_running(probes[0]));
}

TEST(ProcessWithFakeTool, TerminateEndsTheGroupOnceTheChildHasExitedAndGroupRunningSaysWhenItHasEnded) {
    FakeTools tools;
    // A command that starts a server in the background and returns.
    tools.on_any("probe").start("server").wait_for_file(tools.process_ids_file("server")).exit(0);
    tools.on_any("server").record_process_id().hang();
    auto process = start_process(ProcessSpec{
        .program = "probe", .stdout_mode = StreamMode::Null, .stderr_mode = StreamMode::Null, .own_group = true});
    ASSERT_TRUE(process) << process.error();
    const auto exited = process->wait();
    ASSERT_TRUE(exited) << exited.error();
    EXPECT_EQ(exited->code, 0);
    ASSERT_TRUE(eventually([&] { return !tools.process_ids("server").empty(); }));
    const std::uint64_t server = tools.process_ids("server").front();
    const auto running = process->group_running();
    ASSERT_TRUE(running) << running.error();
    EXPECT_TRUE(*running) << "the server still runs";

    ASSERT_TRUE(process->terminate());
    EXPECT_TRUE(eventually([&] { return !process_running(server); })) << "the server outlived its group's end";
    EXPECT_TRUE(eventually([&] {
        const auto still = process->group_running();
        return still && !*still;
    }));
    end_process(server);
}

TEST(ProcessWithFakeTool, ARunThatPrintsWithoutEndIsEndedAtTheOutputLimit) {
    FakeTools tools;
    tools.on_any("probe").record_process_id().flood("error: looping\n");
    const auto collected = run_and_collect(ProcessSpec{.program = "probe"}, {.max_output = 1024 * 1024});
    ASSERT_FALSE(collected);
    EXPECT_EQ(collected.error(), "printed more than 1 MiB on standard output");
    const auto probes = tools.process_ids("probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_TRUE(eventually([&] { return !process_running(probes[0]); }));
}

TEST(ProcessWithFakeTool, AStopRequestEndsARunAtOnceWithTheProgramItStartedAndPreventsALaterOne) {
    FakeTools tools;
    tools.on_any("probe").start("server").record_process_id().hang();
    tools.on_any("server").record_process_id().hang();
    std::stop_source stop;
    // Stopped only once both run their own code: wine leaves a program half-started for good when it is
    // ended meanwhile. Without the stop the run would never end.
    std::jthread stopper([&] {
        (void)eventually([&] { return !tools.process_ids("probe").empty() && !tools.process_ids("server").empty(); });
        stop.request_stop();
    });
    const auto collected = run_and_collect(ProcessSpec{.program = "probe"}, {.stop = stop.get_token()});
    stopper.join();
    ASSERT_FALSE(collected);
    EXPECT_EQ(collected.error(), "stopped");
    for (const char* tool : {"probe", "server"}) {
        ASSERT_EQ(tools.process_ids(tool).size(), 1u) << tool;
        EXPECT_TRUE(eventually([&] { return !process_running(tools.process_ids(tool)[0]); })) << tool;
    }

    const auto calls = tools.calls().size();
    const auto later = run_and_collect(ProcessSpec{.program = "probe"}, {.stop = stop.get_token()});
    ASSERT_FALSE(later);
    EXPECT_EQ(later.error(), "stopped");
    EXPECT_EQ(tools.calls().size(), calls) << "a stopped run starts nothing";
    for (const std::uint64_t server : tools.process_ids("server")) end_process(server);
}

TEST(ProcessWithFakeTool, ARunThatEndsWellInsideItsLimitIsCollectedAsWithout) {
    FakeTools tools;
    tools.on_any("probe")
        .raw_err(std::string(1500000, 'e'))
        .raw_out(std::string(2000000, 'o'))
        .raw_err(std::string(500000, 'e'))
        .exit(3);
    const std::optional<std::chrono::milliseconds> limits[] = {std::nullopt, std::chrono::minutes(5)};
    for (const auto& limit : limits) {
        const auto collected = run_and_collect(ProcessSpec{.program = "probe"}, {.limit = limit});
        ASSERT_TRUE(collected) << collected.error();
        EXPECT_EQ(collected->status.code, 3);
        EXPECT_TRUE(collected->stdout_bytes == std::string(2000000, 'o')) << collected->stdout_bytes.size();
        EXPECT_TRUE(collected->stderr_bytes == std::string(2000000, 'e')) << collected->stderr_bytes.size();
    }
}
