/*
 * Tests the POSIX process layer against real system programs such as /bin/sh, cat, printf and
 * readlink, checking exit statuses, stream modes, PATH lookup, working folders, inherited
 * descriptors, signal state, time limits and the reaping of children. Most tests start a child
 * with start_process, take the pipe ends they need from the Process, read them to the end and only
 * then wait, so a child blocked on a full pipe cannot stall the wait. run_and_collect does that
 * whole sequence in one call. The helpers in the anonymous namespace change process-wide state
 * (current folder, descriptors 0 to 2) for the length of a scope and restore it on destruction,
 * and unreaped_children reads /proc to find zombies left behind.
 */
#include "platform/process.h"
#include "platform/interruptible_pipe_writer.h"
#include "platform/process_stat_posix.h"
#include "support/eventually.h"
#include "support/pipe_text.h"
#include "support/scoped_variable.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Builds a /bin/sh -c call with "sh" as $0, so the given arguments become $1, $2 and so on;
// shell("x", {"m"}) yields the arguments -c, x, sh, m, and the script sees "m" as $1.
ProcessSpec shell(const std::string& script, std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), {"-c", script, "sh"});
    return ProcessSpec{.program = "/bin/sh", .arguments = std::move(arguments)};
}

// Reads the whole file as bytes; a file that cannot be opened gives empty text rather than an
// error, so eventually() can poll a file that has not been written yet.
std::string file_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The file is created first and its permissions set afterwards, replacing whatever the umask gave
// it, so a test can make a script with or without the execute bit.
void write_file(const fs::path& path, const std::string& text, fs::perms permissions) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, permissions);
}



// Changes the current folder of the whole test process, so every thread and every child started
// meanwhile sees it until the destructor restores the saved folder.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
    ~ScopedCurrentFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

// Points one of the test's own descriptors at a file for a while.
class RedirectedDescriptor {
public:
    // The saved copy lets the destructor put the descriptor back; the file's own descriptor is
    // closed once duplicated, and the copy made by dup2 has no close-on-exec flag, so a child can
    // inherit it.
    RedirectedDescriptor(int fd, const fs::path& file) : fd_(fd), saved_(dup(fd)) {
        const int opened = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        dup2(opened, fd);
        close(opened);
    }
    // Restoring before closing the saved copy keeps fd_ open throughout; errors from these calls
    // are not checked.
    ~RedirectedDescriptor() {
        dup2(saved_, fd_);
        close(saved_);
    }

private:
    int fd_;
    int saved_;
};

// Closes the test's own standard streams for a while, as when started without them.
class ClosedStandardStreams {
public:
    // Flushing first keeps buffered output from going to whatever later lands on 0 to 2; the
    // copies are placed at 3 or above with close-on-exec, so they neither take the freed slots nor
    // reach a child.
    ClosedStandardStreams() {
        std::fflush(nullptr);
        for (int fd = 0; fd < 3; ++fd) {
            saved_[fd] = fcntl(fd, F_DUPFD_CLOEXEC, 3);
            close(fd);
        }
    }
    // Each saved copy goes back onto its own number, which also closes whatever pipe end was given
    // that number while the streams were closed.
    ~ClosedStandardStreams() {
        for (int fd = 0; fd < 3; ++fd) {
            dup2(saved_[fd], fd);
            close(saved_[fd]);
        }
    }

private:
    int saved_[3];
};

// Children of this process that have not been reaped yet, zombies included.
std::vector<pid_t> unreaped_children() {
    // Only all-digit names in /proc are processes, which skips entries such as "self"; a zombie
    // keeps its entry until it is reaped, so it still counts here.
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto stat = read_process_stat(name);
        if (stat && stat->parent == getpid()) children.push_back(std::stoi(name));
    }
    return children;
}

}  // namespace

TEST(RunAndCollect, ReportsTheExitCode) {
    for (const int code : {0, 1, 2, 255}) {
        const auto collected = run_and_collect(shell("exit " + std::to_string(code)));
        ASSERT_TRUE(collected) << collected.error();
        EXPECT_EQ(collected->status.code, code);
        EXPECT_EQ(collected->status.success(), code == 0) << code;
    }
}

TEST(RunAndCollect, ChildEndedBySignalHasNoCode) {
    // $$ is the shell itself, so the shell is killed by the signal and leaves no exit code.
    const auto collected = run_and_collect(shell("kill -KILL $$"));
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_EQ(collected->status.code, std::nullopt);
    EXPECT_FALSE(collected->status.success());
}

TEST(RunAndCollect, DrainsMegabytesOnBothStreamsWhicheverComesFirst) {
    // A reader that finishes one stream before the other would stall on one of these switches.
    const auto collected = run_and_collect(shell(
        "head -c 3000000 /dev/zero | tr '\\0' e >&2; head -c 4000000 /dev/zero | tr '\\0' o; "
        "head -c 1000000 /dev/zero | tr '\\0' e >&2"));
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_TRUE(collected->status.success());
    EXPECT_TRUE(collected->stdout_bytes == std::string(4000000, 'o')) << collected->stdout_bytes.size();
    EXPECT_TRUE(collected->stderr_bytes == std::string(4000000, 'e')) << collected->stderr_bytes.size();
}

TEST(RunAndCollect, AChildPastTheLimitIsReapedBeforeTheTimeOutReturns) {
    // Whether or not it still holds its outputs: one that has closed them is still running.
    for (const char* script : {"exec sleep 60", "exec >&- 2>&-; exec sleep 60"}) {
        // Each script runs under a 200 ms limit, and the error text gives the limit in
        // milliseconds; the second script closes both outputs, so the pipes reach their end while
        // the child keeps running.
        const auto collected = run_and_collect(shell(script), {.limit = std::chrono::milliseconds(200)});
        ASSERT_FALSE(collected) << script;
        EXPECT_EQ(collected.error(), "timed out after 200 ms") << script;
        // An empty list means the timed-out child was both ended and reaped by the time
        // run_and_collect returned.
        EXPECT_TRUE(unreaped_children().empty()) << script;
    }
}

TEST(RunAndCollect, GivesTheChildNoInput) {
    // Even with a pipe requested, cat ends at once with no output, so its input ended without any
    // data.
    const auto collected = run_and_collect(ProcessSpec{.program = "/bin/cat", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_TRUE(collected->status.success());
    EXPECT_EQ(collected->stdout_bytes, "");
}

TEST(StartProcess, ReportsWhyTheChildCouldNotStart) {
    TempFolder folder;
    write_file(folder.path() / "not-executable", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
    const std::string file = (folder.path() / "not-executable").string();
    const struct {
        ProcessSpec spec;
        std::string error;
    } cases[] = {
        {{.program = "tolvane-test-no-such-program"}, "program not found"},
        {{.program = "/nonexistent/tolvane-program"}, "No such file or directory"},
        {{.program = file}, "Permission denied"},
        {{.program = "/bin/sh", .working_folder = "/nonexistent/tolvane-folder"}, "No such file or directory"},
        {{.program = "/bin/sh", .working_folder = file}, "Not a directory"},
        {{.program = "/bin/echo", .arguments = {std::string("cut\0short", 9)}}, "Invalid argument"},
    };
    // A bare name missing from PATH gives the layer's own text, while the other failures give the
    // system's error text; the argument with a NUL byte is 9 bytes long and cannot be passed to
    // exec, which takes C strings.
    for (const auto& c : cases) {
        const auto process = start_process(c.spec);
        ASSERT_FALSE(process) << c.spec.program;
        EXPECT_EQ(process.error(), c.error) << c.spec.program;
    }
}

TEST(StartProcess, FindsABareNameInTheFirstPathEntryWhereItIsAnExecutableFile) {
    TempFolder folder;
    const auto rw = fs::perms::owner_read | fs::perms::owner_write;
    const auto rwx = rw | fs::perms::owner_exec;
    // The PATH entries that must be skipped are a missing folder, a folder holding a directory of
    // that name, and a folder holding the name without its execute bit.
    for (const char* entry : {"folder", "plain", "first", "second"}) fs::create_directory(folder.path() / entry);
    fs::create_directory(folder.path() / "folder" / "tolvane-probe");
    write_file(folder.path() / "plain" / "tolvane-probe", "#!/bin/sh\necho plain\n", rw);
    write_file(folder.path() / "first" / "tolvane-probe", "#!/bin/sh\necho first\n", rwx);
    write_file(folder.path() / "second" / "tolvane-probe", "#!/bin/sh\necho second\n", rwx);
    const std::string root = folder.path().string();

    const std::string skipped = "/nonexistent:" + root + "/folder:" + root + "/plain";
    {
        const ScopedVariable path("PATH", (skipped + ":" + root + "/first:" + root + "/second").c_str());
        const auto collected = run_and_collect(ProcessSpec{.program = "tolvane-probe"});
        ASSERT_TRUE(collected) << collected.error();
        EXPECT_EQ(collected->stdout_bytes, "first\n");
    }
    {
        // With only the skipped entries left, the result is "program not found", not the
        // permission error of the non-executable file.
        const ScopedVariable path("PATH", skipped.c_str());
        const auto collected = run_and_collect(ProcessSpec{.program = "tolvane-probe"});
        ASSERT_FALSE(collected);
        EXPECT_EQ(collected.error(), "program not found");
    }
}

TEST(StartProcess, EmptyPathEntryIsTheParentsCurrentFolderEvenWithAnotherWorkingFolder) {
    TempFolder folder;
    write_file(folder.path() / "tolvane-probe", "#!/bin/sh\necho here\n",
               fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    const ScopedCurrentFolder current(folder.path());
    // The empty entry at the end, the start and the middle each stand for the parent's current
    // folder, which holds the probe, and not the child's working folder "/".
    for (const char* value : {"/nonexistent:", ":/nonexistent", "/nonexistent::/nonexistent"}) {
        const ScopedVariable path("PATH", value);
        const auto collected = run_and_collect(ProcessSpec{.program = "tolvane-probe", .working_folder = "/"});
        ASSERT_TRUE(collected) << value << ": " << collected.error();
        EXPECT_EQ(collected->stdout_bytes, "here\n") << value;
    }
}

TEST(StartProcess, UnsetPathSearchesTheUsualFolders) {
    // Passing nullptr unsets PATH for the scope; sh is still found by a bare name.
    const ScopedVariable path("PATH", nullptr);
    const auto collected = run_and_collect(ProcessSpec{.program = "sh", .arguments = {"-c", "exit 7"}});
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_EQ(collected->status.code, 7);
}

TEST(StartProcess, RunsTheChildInItsWorkingFolder) {
    TempFolder folder;
    const auto collected = run_and_collect(
        ProcessSpec{.program = "/bin/pwd", .arguments = {"-P"}, .working_folder = folder.path().string()});
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_EQ(collected->stdout_bytes, folder.path().string() + "\n");
}

TEST(StartProcess, ArgumentsArriveUnchangedAndSeparate) {
    const std::vector<std::string> arguments = {
        "two words", "\"double\" and 'single'", "caf\xC3\xA9 \xE2\x9C\x93", "\xFF\xFE not UTF-8", "",
        "$HOME * ;|&", "back\\slash", "-n", "tab\there", "new\nline",
    };
    // printf repeats its format for each remaining argument, so each argument comes back bracketed
    // on its own line and an empty or blank argument stays visible.
    ProcessSpec spec{.program = "/usr/bin/printf", .arguments = {"[%s]\n"}};
    std::string expected;
    for (const auto& argument : arguments) {
        spec.arguments.push_back(argument);
        expected += "[" + argument + "]\n";
    }
    const auto collected = run_and_collect(spec);
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_EQ(collected->stdout_bytes, expected);
}

TEST(StartProcess, NullStreamsAreDevNullAndHaveNoPipeEnds) {
    // The spec leaves standard input at its default and sets only standard error to Null; readlink
    // shows both resolve to /dev/null.
    auto process = start_process(ProcessSpec{.program = "/usr/bin/readlink",
                                             .arguments = {"/proc/self/fd/0", "/proc/self/fd/2"},
                                             .stderr_mode = StreamMode::Null});
    ASSERT_TRUE(process) << process.error();
    EXPECT_FALSE(process->take_stdin());
    EXPECT_FALSE(process->take_stderr());
    auto output = process->take_stdout();
    ASSERT_TRUE(output);
    // A pipe end can be taken only once; a second take gives nothing.
    EXPECT_FALSE(process->take_stdout());
    EXPECT_EQ(read_all(std::move(*output)), "/dev/null\n/dev/null\n");
    ASSERT_TRUE(process->wait());

    // The substitution's own output is a pipe; $$ names the shell, whose output is the one under test.
    ProcessSpec spec = shell("link=$(readlink /proc/$$/fd/1); echo \"$link\" >&2");
    spec.stdout_mode = StreamMode::Null;
    process = start_process(spec);
    ASSERT_TRUE(process) << process.error();
    EXPECT_FALSE(process->take_stdout());
    EXPECT_EQ(read_all(std::move(*process->take_stderr())), "/dev/null\n");
    ASSERT_TRUE(process->wait());
}

TEST(StartProcess, StdinPipeRoundTripsThroughCat) {
    // Values i * 7 % 251 include NUL and every byte up to 250, so any translation or truncation
    // would change the data.
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 251);
    auto process = start_process(ProcessSpec{.program = "/bin/cat", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(process) << process.error();
    auto input = InterruptiblePipeWriter::open(std::move(*process->take_stdin()));
    ASSERT_TRUE(input) << input.error();
    // Released once written, so cat sees the end of its input.
    std::jthread writer([input = std::move(*input), &data]() mutable {
        const auto written = input.write_all(data);
        EXPECT_TRUE(written) << written.error();
    });
    auto output = process->take_stdout();
    ASSERT_TRUE(output);
    EXPECT_TRUE(read_all(std::move(*output)) == data);
    writer.join();
    const auto status = process->wait();
    ASSERT_TRUE(status) << status.error();
    EXPECT_TRUE(status->success());
}

TEST(PipeReader, MovedEndStaysOpenWithItsNewOwner) {
    auto process = start_process(shell("echo one"));
    ASSERT_TRUE(process) << process.error();
    std::optional<PipeReader> owner;
    {
        PipeReader original = std::move(*process->take_stdout());
        PipeReader constructed(std::move(original));
        // The placeholder gives owner an open descriptor of its own, so the move assignment must
        // replace a live end rather than an empty one.
        int placeholder[2];
        ASSERT_EQ(pipe(placeholder), 0);
        close(placeholder[1]);
        owner.emplace(placeholder[0]);
        *owner = std::move(constructed);
    }  // the moved-from readers are released here and must not close the moved end
    EXPECT_EQ(read_all(std::move(*owner)), "one\n");
    ASSERT_TRUE(process->wait());
}

TEST(StartProcess, InheritedStreamsAreTheParentsOwn) {
    TempFolder folder;
    write_file(folder.path() / "input", "from the parent\n", fs::perms::owner_read | fs::perms::owner_write);
    {
        // Standard input now reads the file, yet run_and_collect gives cat nothing, while Inherit
        // passes the file on.
        const RedirectedDescriptor input(STDIN_FILENO, folder.path() / "input");
        const auto collected = run_and_collect(ProcessSpec{.program = "/bin/cat"});
        ASSERT_TRUE(collected) << collected.error();
        EXPECT_EQ(collected->stdout_bytes, "");  // run_and_collect never passes its input on

        auto process = start_process(ProcessSpec{.program = "/bin/cat", .stdin_mode = StreamMode::Inherit});
        ASSERT_TRUE(process) << process.error();
        EXPECT_EQ(read_all(std::move(*process->take_stdout())), "from the parent\n");
        ASSERT_TRUE(process->wait());
    }
    {
        const RedirectedDescriptor errors(STDERR_FILENO, folder.path() / "errors");
        ProcessSpec spec = shell("echo to the parent >&2");
        spec.stderr_mode = StreamMode::Inherit;
        auto process = start_process(spec);
        ASSERT_TRUE(process) << process.error();
        // With Inherit no pipe end exists, and the child's output goes straight into the
        // redirected file, read once the descriptor has been restored.
        EXPECT_FALSE(process->take_stderr());
        ASSERT_TRUE(process->wait());
    }
    EXPECT_EQ(file_text(folder.path() / "errors"), "to the parent\n");
}

TEST(StartProcess, ChildHasOnlyItsStandardDescriptors) {
    // Another child's pipes stay open meanwhile, and so does a descriptor without close-on-exec.
    auto other = start_process(ProcessSpec{.program = "/bin/cat", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(other) << other.error();
    int leaky[2];
    ASSERT_EQ(pipe(leaky), 0);
    for (const auto stdin_mode : {StreamMode::Null, StreamMode::Pipe, StreamMode::Inherit}) {
        // The listing runs in a child of its own, so it shows the shell's descriptors, not its own.
        ProcessSpec spec = shell("ls /proc/$$/fd; true");
        spec.stdin_mode = stdin_mode;
        auto process = start_process(spec);
        ASSERT_TRUE(process) << process.error();
        // Dropping the returned end closes the input in Pipe mode; for Null and Inherit nothing is
        // returned.
        process->take_stdin();
        EXPECT_EQ(read_all(std::move(*process->take_stdout())), "0\n1\n2\n");
        ASSERT_TRUE(process->wait());
    }
    close(leaky[0]);
    close(leaky[1]);
    ASSERT_TRUE(other->terminate());
    ASSERT_TRUE(other->wait());
}

TEST(StartProcess, WorksWhileTheParentsOwnStandardStreamsAreClosed) {
    // New pipe ends then land on 0, 1 and 2, where the child's other redirections could overwrite them.
    for (const auto stdout_mode : {StreamMode::Pipe, StreamMode::Null}) {
        std::string error;
        std::string output;
        std::string errors;
        {
            // Results are only stored inside this scope and checked after the streams are
            // restored, so failures can still be reported.
            const ClosedStandardStreams closed;
            ProcessSpec spec = shell("echo out; echo err >&2");
            spec.stdout_mode = stdout_mode;
            auto process = start_process(spec);
            if (process) {
                errors = read_all(std::move(*process->take_stderr()));
                if (auto pipe = process->take_stdout()) output = read_all(std::move(*pipe));
                process->wait();
            } else {
                error = process.error();
            }
        }
        ASSERT_EQ(error, "");
        EXPECT_EQ(output, stdout_mode == StreamMode::Pipe ? "out\n" : "");
        EXPECT_EQ(errors, "err\n");
    }
}

TEST(StartProcess, ChildHasDefaultSignalPipeActionAndEmptyMask) {
    // The parent ignores SIGPIPE and blocks SIGUSR1 while grep starts, then restores its mask;
    // grep reads its own status, so these lines show what the child began with.
    ignore_broken_pipe_signal();
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t old_mask;
    pthread_sigmask(SIG_BLOCK, &blocked, &old_mask);
    const auto collected =
        run_and_collect(ProcessSpec{.program = "/bin/grep", .arguments = {"^Sig", "/proc/self/status"}});
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    ASSERT_TRUE(collected) << collected.error();

    std::istringstream lines(collected->stdout_bytes);
    std::map<std::string, unsigned long long> masks;
    std::string name;
    std::string hex;
    while (lines >> name >> hex) masks[name] = std::stoull(hex, nullptr, 16);
    ASSERT_TRUE(masks.contains("SigBlk:") && masks.contains("SigIgn:")) << collected->stdout_bytes;
    EXPECT_EQ(masks["SigBlk:"], 0u);
    EXPECT_EQ(masks["SigIgn:"] & (1ull << (SIGPIPE - 1)), 0u);
}

TEST(StartProcess, ChildWritingToAClosedPipeDiesOfTheSignal) {
    ignore_broken_pipe_signal();
    // With the signal ignored, yes would exit with code 1 on the write error instead.
    auto process = start_process(ProcessSpec{.program = "/usr/bin/yes"});
    ASSERT_TRUE(process) << process.error();
    // Dropping the read end closes it, so yes, writing without end, gets SIGPIPE and ends by the
    // signal with no exit code.
    process->take_stdout();
    const auto status = process->wait();
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(status->code, std::nullopt);
}

TEST(InterruptiblePipeWriter, WritingToAChildThatClosedItsInputIsBrokenPipe) {
    ignore_broken_pipe_signal();
    auto process = start_process(ProcessSpec{.program = "/bin/true", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(process) << process.error();
    auto input = InterruptiblePipeWriter::open(std::move(*process->take_stdin()));
    ASSERT_TRUE(input) << input.error();
    // After the wait, true has exited and its input has no reader; with SIGPIPE ignored here, the
    // write fails with the error text instead of ending the test process.
    ASSERT_TRUE(process->wait());
    const auto written = input->write_all("too late");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "Broken pipe");
}

TEST(Process, TryWaitIsAbsentWhileRunningAndGivesTheStatusAfterExit) {
    auto process = start_process(ProcessSpec{
        .program = "/bin/sh", .arguments = {"-c", "read line; exit 3"}, .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(process) << process.error();
    const auto running = process->try_wait();
    ASSERT_TRUE(running) << running.error();
    EXPECT_EQ(*running, std::nullopt);

    // Closing the input lets read see the end, so the shell exits with 3; the loop stops on the
    // status or on an error from try_wait.
    process->take_stdin();
    std::optional<ExitStatus> ended;
    EXPECT_TRUE(eventually([&] {
        const auto polled = process->try_wait();
        if (polled) ended = *polled;
        return !polled || ended;
    }));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->code, 3);
    // Once reaped, the status is kept rather than asked of a pid that may be reused.
    EXPECT_EQ(process->try_wait().value()->code, 3);
    EXPECT_EQ(process->wait().value().code, 3);
}

TEST(Process, TerminateEndsANeverEndingChildAndIsHarmlessAfterWait) {
    auto process = start_process(ProcessSpec{.program = "/bin/cat", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(process) << process.error();
    // Holding the input keeps cat waiting for more, so only terminate ends it, by a signal, hence
    // no code; a second terminate after the wait still succeeds.
    const auto input = process->take_stdin();  // held open, so cat never ends by itself
    ASSERT_TRUE(process->terminate());
    const auto status = process->wait();
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(status->code, std::nullopt);
    EXPECT_TRUE(process->terminate());
}

TEST(Process, TerminateFromAnotherThreadEndsAWait) {
    auto process = start_process(ProcessSpec{.program = "/bin/cat", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(process) << process.error();
    const auto input = process->take_stdin();
    std::optional<Result<ExitStatus>> waited;
    std::jthread waiter([&] { waited = process->wait(); });
    // The pause usually lets the waiter enter wait before terminate; the test holds either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(process->terminate());
    waiter.join();
    ASSERT_TRUE(waited && *waited);
    EXPECT_EQ((*waited)->code, std::nullopt);
}

TEST(Process, ReleasingLeavesTheChildRunningAndNoZombieBehind) {
    TempFolder folder;
    const fs::path marker = folder.path() / "marker";
    std::optional<PipeWriter> input;
    {
        // The first Process is destroyed while its shell still waits on read; only the input end
        // outlives it.
        ProcessSpec spec = shell("read line && echo \"$line\" > \"$1\"", {marker.string()});
        spec.stdin_mode = StreamMode::Pipe;
        auto process = start_process(spec);
        ASSERT_TRUE(process) << process.error();
        input = process->take_stdin();
    }
    {
        auto replaced = start_process(ProcessSpec{.program = "/bin/true"});
        auto replacement = start_process(ProcessSpec{.program = "/bin/true"});
        ASSERT_TRUE(replaced && replacement);
        *replaced = std::move(*replacement);
        ASSERT_TRUE(replaced->wait());
    }
    {
        auto writer = InterruptiblePipeWriter::open(std::move(*input));
        ASSERT_TRUE(writer) << writer.error();
        ASSERT_TRUE(writer->write_all("alive\n"));
    }
    // The released shell still runs and writes the line once it reads it, and afterwards no child
    // of this process is left unreaped.
    EXPECT_TRUE(eventually([&] { return file_text(marker) == "alive\n"; }));
    EXPECT_TRUE(eventually([] { return unreaped_children().empty(); }));
}
