/*
 * Tests the fake tools end to end by starting them as real child processes, found through PATH,
 * with pipes on all three standard streams. Each test builds its own FakeTools, which points PATH
 * at the fake folder for the test's duration, defines behaviours, runs the programs by bare name,
 * and checks their output, exit codes and the records they leave. Child wraps one such process: it
 * is started on construction, can be fed input or read up to some text, and its finish closes the
 * input, drains both outputs and reaps it.
 */
#include "support/fake_tools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/eventually.h"

// The process environment, passed to posix_spawnp so each child sees the PATH that FakeTools has
// set.
extern char** environ;

namespace {

using namespace std::chrono_literals;

struct ChildOptions {
    // Absent: this process's current folder.
    std::optional<std::filesystem::path> folder;
    // Stderr into the stdout pipe, to see the order between the two streams.
    bool merge_streams = false;
    // Absent: the program as given.
    std::optional<std::string> argv0;
};

struct Outcome {
    // The exit code, or minus the signal that ended the child.
    int code;
    std::string out;
    std::string err;
};

// A child started from an argument vector with all three standard streams on pipes.
// The project's own process layer is not used, so these tests stand on their own.
class Child {
public:
    // Pipes are made close-on-exec, so the child keeps only the ends that dup2 puts on 0, 1 and 2,
    // since those duplicates lose the flag. The parent then closes the child's ends, so each
    // output reaches its end once every process holding it has closed it.
    Child(const std::string& program, const std::vector<std::string>& arguments, const ChildOptions& options = {}) {
        std::array<int, 2> in{}, out{}, err{};
        if (::pipe2(in.data(), O_CLOEXEC) != 0 || ::pipe2(out.data(), O_CLOEXEC) != 0 ||
            ::pipe2(err.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child reads from in[0] and writes to out[1] and, unless merged, to err[1]. Merging
        // points descriptor 2 at the stdout pipe, so the order of writes across both streams is
        // kept.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, options.merge_streams ? out[1] : err[1], 2);
        if (options.folder) posix_spawn_file_actions_addchdir_np(&actions, options.folder->c_str());

        // argv[0] may differ from the program searched on PATH, which lets a test start one
        // installed fake under another name.
        std::vector<std::string> argv_text{options.argv0.value_or(program)};
        argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : argv_text) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // posix_spawnp searches PATH, which FakeTools has pointed at its folder; it returns an
        // error number instead of setting errno.
        spawn_error_ = ::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);

        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        // The parent keeps the other ends: stdin_ for writing, stdout_ and stderr_ for reading.
        stdin_ = in[1];
        stdout_ = out[0];
        stderr_ = err[0];
        // A failed start leaves pid_ at -1, so the destructor and wait touch no process; the pipes
        // are still kept and closed later.
        if (spawn_error_ != 0) pid_ = -1;
    }

    // A child still running when the test ends is killed and reaped, so no fake outlives its test.
    // wait and finish set pid_ to -1, which skips this step.
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {stdin_, stdout_, stderr_}) {
            if (fd >= 0) ::close(fd);
        }
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // 0, or the errno of a failed start.
    int spawn_error() const { return spawn_error_; }
    pid_t pid() const { return pid_; }

    // write may take only part of the text, so the loop goes on with the rest; it blocks while the
    // pipe is full.
    void write_stdin(std::string_view text) {
        while (!text.empty()) {
            const ssize_t written = ::write(stdin_, text.data(), text.size());
            if (written < 0) throw std::runtime_error("write to the child failed");
            text.remove_prefix(written);
        }
    }

    // Closing the only write end gives the child end of input, which ends an echo_stdin step and
    // cuts a read_stdin step short.
    void close_stdin() {
        ::close(stdin_);
        stdin_ = -1;
    }

    // Reads stdout until `text` has arrived; false when stdout ends or stays silent for 10 seconds first.
    bool read_stdout_until(std::string_view text) {
        // Each pass waits up to 10 seconds for data and reads one chunk into out_, which finish
        // returns later, so text read here is not lost.
        while (out_.find(text) == std::string::npos) {
            pollfd stream{stdout_, POLLIN, 0};
            if (::poll(&stream, 1, 10'000) <= 0 || !read_some(stdout_, out_)) return false;
        }
        return true;
    }

    // Closes stdin, reads both streams to their ends and waits for the child.
    Outcome finish() {
        // Input is closed first; otherwise a child echoing its input would never end, and neither
        // stream would reach its end.
        if (stdin_ >= 0) close_stdin();
        std::array<pollfd, 2> streams{pollfd{stdout_, POLLIN, 0}, pollfd{stderr_, POLLIN, 0}};
        std::array<std::string*, 2> buffers{&out_, &err_};
        // poll skips entries with a negative fd, so a stream that has ended is set to -1 and the
        // loop stops once both have. revents also reports hangup, and read then returns 0.
        while (streams[0].fd >= 0 || streams[1].fd >= 0) {
            if (::poll(streams.data(), streams.size(), -1) < 0 && errno != EINTR) throw std::runtime_error("poll");
            for (std::size_t i = 0; i < streams.size(); ++i) {
                // A stream counts as ended when read yields nothing or fails; the descriptor
                // itself is closed only by the destructor.
                if (streams[i].fd >= 0 && streams[i].revents != 0 && !read_some(streams[i].fd, *buffers[i])) {
                    streams[i].fd = -1;
                }
            }
        }
        // The child is reaped only after both outputs have ended, so a child blocked on a full
        // pipe still gets to finish.
        return {.code = wait(), .out = out_, .err = err_};
    }

    // The exit code, or minus the ending signal; kept, so it can be asked for again.
    int wait() {
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            // A child ended by SIGTERM gives -SIGTERM; one that exits with 5 gives 5.
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        return code_;
    }

    // With WNOHANG, waitpid returns 0 only while the child still runs; once it has ended, this
    // call may reap it.
    bool running() const { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

    // Neither output has anything to read nor has ended: some process still holds both open.
    bool outputs_held_open() const {
        std::array<pollfd, 2> streams{pollfd{stdout_, POLLIN, 0}, pollfd{stderr_, POLLIN, 0}};
        // poll with a zero timeout returns 0 when no entry has data or a hangup, which means some
        // process still holds the write ends.
        return ::poll(streams.data(), streams.size(), 0) == 0;
    }

private:
    // Reads one chunk of at most 4096 bytes; returns false at end of stream or on error.
    static bool read_some(int fd, std::string& into) {
        char buffer[4096];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) return false;
        into.append(buffer, count);
        return true;
    }

    pid_t pid_ = -1;
    int code_ = 0;
    int spawn_error_ = 0;
    int stdin_ = -1;
    int stdout_ = -1;
    int stderr_ = -1;
    std::string out_;
    std::string err_;
};

// Starts the program and throws if it cannot start; otherwise runs it to the end with empty input.
Outcome run(const std::string& program, const std::vector<std::string>& arguments, const ChildOptions& options = {}) {
    Child child(program, arguments, options);
    if (child.spawn_error() != 0) throw std::runtime_error("cannot start " + program);
    return child.finish();
}

// Waits for the fake to have logged as many calls, which it does before anything else.
bool wait_for_calls(const FakeTools& tools, std::size_t count) {
    // Polls the calls log through eventually until it holds at least `count` calls; since a fake
    // logs first, this shows it has started playing.
    return eventually([&] { return tools.calls().size() >= count; });
}

// Tells an unset PATH apart from an empty one.
std::optional<std::string> path_variable() {
    const char* value = std::getenv("PATH");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

// The exact behaviour wins even though the any-arguments one was defined first, and an empty
// argument list is an exact list of its own.
TEST(FakeTools, ExactArgumentsComeFirstThenAnyArgumentsThenNothing) {
    FakeTools tools;
    tools.on_any("rustup").out("any\n");
    tools.on("rustup", {"show"}).out("exact\n");
    tools.on("rustup", {}).out("no arguments\n");
    tools.on("cargo", {"build"}).out("built\n");
    tools.install("rustc");

    EXPECT_EQ(run("rustup", {"show"}).out, "exact\n");
    EXPECT_EQ(run("rustup", {"show", "active-toolchain"}).out, "any\n");
    // Matching is case-sensitive, so "Show" falls through to the any-arguments behaviour.
    EXPECT_EQ(run("rustup", {"Show"}).out, "any\n");
    EXPECT_EQ(run("rustup", {}).out, "no arguments\n");
    // No exit code was set, so the code is 0.
    EXPECT_EQ(run("cargo", {"build"}).code, 0);

    // This tool has only an exact behaviour and no fallback, so extra arguments give 97, and the
    // message lists them joined by blanks.
    const Outcome unmatched = run("cargo", {"build", "--release"});
    EXPECT_EQ(unmatched.code, 97);
    EXPECT_EQ(unmatched.out, "");
    EXPECT_EQ(unmatched.err, "fake cargo: no behaviour for: build --release\n");
    // Installed without behaviours, the fake has no script and exits 97 for any call.
    const Outcome bare = run("rustc", {"--version"});
    EXPECT_EQ(bare.code, 97);
    EXPECT_EQ(bare.err, "fake rustc: no behaviour for: --version\n");
}

TEST(FakeTools, NamingTheSameArgumentsAgainStartsTheBehaviourAfresh) {
    FakeTools tools;
    tools.on("rustup", {"toolchain", "list"}).out("stable\n").exit(3);
    // The second definition reuses the same slot and resets it, dropping the first steps and the
    // exit code 3.
    tools.on("rustup", {"toolchain", "list"}).out("stable\nnightly\n");

    const Outcome outcome = run("rustup", {"toolchain", "list"});
    EXPECT_EQ(outcome.out, "stable\nnightly\n");
    EXPECT_EQ(outcome.code, 0);
}

TEST(FakeTools, WritesStdoutAndStderrInTheScriptedOrder) {
    FakeTools tools;
    tools.on_any("cargo").out("Compiling a\n").err("warning: b\n").out("Finished\n").err("error: c\n");

    const Outcome apart = run("cargo", {"build"});
    EXPECT_EQ(apart.out, "Compiling a\nFinished\n");
    EXPECT_EQ(apart.err, "warning: b\nerror: c\n");
    // Each step flushes before the next, so with both streams on one pipe the lines arrive in
    // script order.
    const Outcome merged = run("cargo", {"build"}, {.merge_streams = true});
    EXPECT_EQ(merged.out, "Compiling a\nwarning: b\nFinished\nerror: c\n");
}

TEST(FakeTools, RawBytesArriveByteForByte) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero byte, where a plain literal would end the string.
    const std::string bytes = "\xff\xfe ok\r\nnul \0 inside\r\nlast line"s;
    FakeTools tools;
    tools.on_any("rustc").raw_out(bytes).raw_err(bytes + "\n\n");

    const Outcome outcome = run("rustc", {});
    EXPECT_EQ(outcome.out, bytes);
    EXPECT_EQ(outcome.err, bytes + "\n\n");
}

TEST(FakeTools, ExitsWithTheScriptedCode) {
    FakeTools tools;
    tools.on_any("cargo").out("no code given\n");
    // Each pass adds another exact behaviour to the same script; 255 is the largest code
    // WEXITSTATUS can return.
    for (int code : {0, 1, 101, 255}) {
        tools.on("cargo", {std::to_string(code)}).exit(code);
        EXPECT_EQ(run("cargo", {std::to_string(code)}).code, code);
    }
    // An unmatched argument goes to the fallback, whose exit code was never set.
    EXPECT_EQ(run("cargo", {"other"}).code, 0);
}

TEST(FakeTools, SleepsBetweenStepsWithEarlierOutputAlreadyDelivered) {
    FakeTools tools;
    tools.on_any("cargo").out("before\n").sleep_ms(300).out("after\n");

    Child child("cargo", {"build"});
    // The timer starts only once the first line has been read, so the measured gap covers the
    // sleep that follows it.
    ASSERT_TRUE(child.read_stdout_until("before\n"));
    const auto before = std::chrono::steady_clock::now();
    const Outcome outcome = child.finish();
    EXPECT_GE(std::chrono::steady_clock::now() - before, 250ms);
    EXPECT_EQ(outcome.out, "before\nafter\n");
}

TEST(FakeTools, EchoesEachLineOfStdinAsItArrivesUntilTheInputEnds) {
    FakeTools tools;
    tools.on_any("cargo").echo_stdin("> ").out("done\n").exit(4);

    Child child("cargo", {"run"});
    child.write_stdin("one\n");
    ASSERT_TRUE(child.read_stdout_until("> one\n"));
    // The last line has no line end; getline still returns it, and the echo adds one.
    child.write_stdin("two words\nünïcode\nlast without end");
    const Outcome outcome = child.finish();
    EXPECT_EQ(outcome.out, "> one\n> two words\n> ünïcode\n> last without end\ndone\n");
    EXPECT_EQ(outcome.code, 4);

    // run closes input at once, so the echo writes nothing and only the next step's output
    // appears.
    EXPECT_EQ(run("cargo", {"run"}).out, "done\n");
}

TEST(FakeTools, ReadsAndDropsTheScriptedNumberOfInputBytesOrWhatComesBeforeTheEnd) {
    FakeTools tools;
    tools.on_any("cargo").read_stdin(4).out("read\n").echo_stdin("> ");

    Child child("cargo", {"run"});
    child.write_stdin("abc");
    child.write_stdin("defg\n");
    // The four dropped bytes span two writes, "abc" and then "d", so the echo sees "efg".
    EXPECT_EQ(child.finish().out, "read\n> efg\n");

    // With input closed, the read ends early without an error, so the behaviour goes on.
    EXPECT_EQ(run("cargo", {"run"}).out, "read\n");
}

TEST(FakeTools, HangsUntilKilled) {
    FakeTools tools;
    tools.on_any("cargo").out("started\n").hang().out("never\n");

    Child child("cargo", {"run"});
    ASSERT_TRUE(child.read_stdout_until("started\n"));
    // The fake is still running 200 ms after its first output, which shows the hang step holds.
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(child.running());
    ::kill(child.pid(), SIGTERM);
    const Outcome outcome = child.finish();
    // Only the output before the hang arrived, and the code reflects the signal.
    EXPECT_EQ(outcome.code, -SIGTERM);
    EXPECT_EQ(outcome.out, "started\n");
}

TEST(FakeTools, BehavioursCanChangeWhileTheToolRuns) {
    FakeTools tools;
    tools.on("rustup", {"update"}).hang();
    Child hanging("rustup", {"update"});
    ASSERT_TRUE(wait_for_calls(tools, 1));

    // The new definition rewrites the script while a copy runs; install does not copy the program
    // again, and the hanging run is unaffected.
    tools.on("rustup", {"show"}).out("changed\n");
    EXPECT_EQ(run("rustup", {"show"}).out, "changed\n");
    EXPECT_TRUE(hanging.running());
}

TEST(FakeTools, LogsEveryCallInOrderWithItsWorkingFolderBeforePlayingIt) {
    FakeTools tools;
    tools.on("rustup", {"show"}).out("x\n");
    tools.on_any("cargo").hang();
    tools.install("rustc");
    const auto first = tools.folder() / "first project";
    const auto second = tools.folder() / "second";
    std::filesystem::create_directory(first);
    std::filesystem::create_directory(second);

    // The working folder is set per child through chdir, and the fake logs its own current folder.
    run("rustup", {"show"}, {.folder = first});
    run("rustc", {"-vV"}, {.folder = second});
    {
        // Killed by the destructor at the end of this block, after its call is already logged.
        Child hanging("cargo", {"build", "--release"}, {.folder = first});
        // Logged while the tool still runs: a call is on record even if the tool never ends.
        ASSERT_TRUE(wait_for_calls(tools, 3));
    }
    run("rustup", {"show"}, {.folder = second});

    EXPECT_EQ(tools.calls(),
              (std::vector<std::string>{"rustup show", "rustc -vV", "cargo build --release", "rustup show"}));
    const auto calls = tools.calls_with_folders();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].folder, first);
    EXPECT_EQ(calls[1].folder, second);
    EXPECT_EQ(calls[2].folder, first);
    EXPECT_EQ(calls[2].tool, "cargo");
    EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{"build", "--release"}));
    EXPECT_EQ(calls[3].folder, second);
}

TEST(FakeTools, ArgumentsWithBlanksEmptinessAndNonAsciiSurvive) {
    const std::vector<std::string> arguments{"add", "my crate", "grüße ✓", "", "  "};
    FakeTools tools;
    tools.on("cargo", arguments).out("matched\n");

    EXPECT_EQ(run("cargo", arguments).out, "matched\n");
    // Splitting "my crate" or dropping the empty argument changes the list, so neither call
    // matches.
    EXPECT_EQ(run("cargo", {"add", "my", "crate", "grüße ✓", "", "  "}).code, 97);
    EXPECT_EQ(run("cargo", {"add", "my crate", "grüße ✓", "  "}).code, 97);

    const auto calls = tools.calls_with_folders();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments, arguments);
    // calls joins with single blanks, so "" and "  " and their separators give four trailing
    // blanks, and the split is lost; calls_with_folders keeps it.
    EXPECT_EQ(tools.calls()[0], "cargo add my crate grüße ✓    ");
}

TEST(FakeTools, PlaysAnyProgramNameTakenFromArgvZero) {
    FakeTools tools;
    tools.on("zenity", {"--question"}).exit(1);
    tools.on_any("rustup-init").out("installer\n");
    tools.on_any("rustup").out("rustup\n");

    EXPECT_EQ(run("zenity", {"--question"}).code, 1);
    // Started by full path, it still plays the tool named by its file name.
    EXPECT_EQ(run((tools.folder() / "rustup-init").string(), {"-y"}).out, "installer\n");
    // Started under a Windows-style name, it plays the tool without ".exe".
    EXPECT_EQ(run("rustup-init", {}, {.argv0 = "rustup.exe"}).out, "rustup\n");
    // The argv0 run is logged as the tool without ".exe" and with no arguments.
    EXPECT_EQ(tools.calls(), (std::vector<std::string>{"zenity --question", "rustup-init -y", "rustup"}));
}

TEST(FakeTools, PathIsOnlyTheFakeFolderWhileItLivesAndIsRestoredAfterwards) {
    const std::optional<std::string> original = path_variable();
    ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    std::filesystem::path folder;
    {
        FakeTools tools;
        folder = tools.folder();
        ASSERT_EQ(path_variable(), folder.string());
        // Safe to try only now: a real rustc elsewhere on the machine can no longer be found.
        Child missing("rustc", {"--version"});
        // posix_spawnp reports ENOENT because nothing of that name is in the only folder on PATH.
        EXPECT_EQ(missing.spawn_error(), ENOENT);
    }
    EXPECT_EQ(path_variable(), "/usr/local/bin:/usr/bin:/bin");
    // The temporary folder is removed together with FakeTools.
    EXPECT_FALSE(std::filesystem::exists(folder));

    ::unsetenv("PATH");
    { FakeTools tools; }
    // An unset PATH stays unset after a FakeTools has lived and ended, instead of becoming empty.
    EXPECT_EQ(path_variable(), std::nullopt);

    // Puts back the runner's PATH; skipped when there was none, since PATH was unset just above.
    if (original) ::setenv("PATH", original->c_str(), 1);
}

TEST(FakeTools, RecordsItsProcessIdAndLendsItsOutputsToAToolThatHoldsThemUntilItEnds) {
    FakeTools tools;
    // The holder accepts lent outputs, records its id and then waits for a release file, so it
    // keeps whatever it was lent until the test creates that file.
    tools.on_any("holder").accept_lent_outputs().record_process_id().wait_for_file("release");
    tools.on_any("cargo").lend_outputs_to("holder").out("lent\n").record_process_id().exit(5);
    Child holder("holder", {});
    ASSERT_TRUE(wait_for_calls(tools, 1));
    // Steps play in order, so a recorded id shows the holder is already past accepting outputs.
    ASSERT_TRUE(eventually([&] { return !tools.process_ids("holder").empty(); })) << "the holder never got ready";
    EXPECT_EQ(tools.process_ids("holder"), (std::vector<std::uint64_t>{static_cast<std::uint64_t>(holder.pid())}));

    Child child("cargo", {"build"});
    ASSERT_TRUE(child.read_stdout_until("lent\n"));
    const pid_t pid = child.pid();
    // The child has exited with 5 and been reaped, yet its outputs stay open below because the
    // holder holds them.
    EXPECT_EQ(child.wait(), 5);
    EXPECT_EQ(tools.process_ids("cargo"), (std::vector<std::uint64_t>{static_cast<std::uint64_t>(pid)}));
    EXPECT_TRUE(child.outputs_held_open()) << "ended, yet its outputs stay open in the holder";

    std::ofstream(tools.folder() / "release").close();
    // Creating the file ends the holder with code 0, which closes the lent outputs.
    EXPECT_EQ(holder.finish().code, 0);
    // Both end with the holder.
    const Outcome outcome = child.finish();
    EXPECT_EQ(outcome.code, 5);
    EXPECT_EQ(outcome.out, "lent\n");
}

TEST(FakeTools, StartsAnotherToolOnItsOwnStreams) {
    FakeTools tools;
    tools.on_any("helper").out("from the helper\n").wait_for_file("go").err("helper errors\n").echo_stdin("> ");
    // The started helper shares this fake's streams, and the fake exits 5 without waiting for it.
    tools.on_any("cargo").start("helper").exit(5);
    Child child("cargo", {"build"});
    ASSERT_TRUE(child.read_stdout_until("from the helper\n"));
    // Input written to the fake's stdin reaches the helper, which shares that stdin.
    child.write_stdin("for the helper\n");
    std::ofstream(tools.folder() / "go").close();
    // Read to the end of both streams, which the helper holds until its input ends and it ends too.
    const Outcome outcome = child.finish();
    EXPECT_EQ(outcome.code, 5);
    EXPECT_EQ(outcome.out, "from the helper\n> for the helper\n");
    EXPECT_EQ(outcome.err, "helper errors\n");
    // The helper logs its own call, with no arguments, after the call that started it.
    EXPECT_EQ(tools.calls(), (std::vector<std::string>{"cargo build", "helper"}));
}
