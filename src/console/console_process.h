#pragma once

// The console's one long-lived child: all three standard streams piped, its output read by two
// detached threads and handed to the user-interface thread as whole lines, its input written by a
// third, its exit awaited by a fourth.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/channel.h"
#include "common/result.h"
#include "console/console_input_writer.h"
#include "platform/process.h"

// The child's exit as the polling step first saw it, and when output last arrived after that.
struct SeenExit {
    ExitStatus status;
    std::chrono::steady_clock::time_point seen_at;
    std::chrono::steady_clock::time_point last_output;
};

// Moved, never copied. Releasing it (close_console_process) never stops the child or its group.
struct ConsoleProcess {
    // Shared with a thread that waits for the child's exit and then wakes the user-interface thread: a
    // program the child started may keep the outputs open, so their end need not tell of the exit.
    std::shared_ptr<Process> child;
    // Named apart from the C library's `stdin`, which is a macro on some platforms.
    std::optional<ConsoleInputWriter> stdin_writer;
    // Whole lines of both output streams, several to a message, each ending in "\n".
    Receiver<std::string> output;
    std::optional<SeenExit> exit;
};

// Starts the child, in a group of its own, in `working_folder` and its two output readers.
Result<ConsoleProcess> spawn_console_process(const std::string& program, const std::vector<std::string>& arguments,
                                             const std::string& working_folder);

// The bodies of the two reader threads: every line to the channel, decoded as LineReader does when it
// is not UTF-8, until the stream ends or its first read error, which is sent as one
// "ERROR reading stdout: …" / "ERROR reading stderr: …" line. The lines already read when the reader
// looks go out together as one message.
void forward_console_stdout(Sender<std::string> sender, PipeReader pipe);
void forward_console_stderr(Sender<std::string> sender, PipeReader pipe);

// Queues the line and a "\n" for the child's standard input, without waiting for the child to read it,
// taking the line's text as ConsoleInputWriter::write_line does; a line that is not queued is left as it is.
// A failed write is reported here when it failed before, otherwise by the polling step.
Result<void> write_console_stdin(ConsoleProcess& process, std::string& line);

// Ends the child and every program it started that is still in its group (a daemon may have left it).
Result<void> kill_console_process(ConsoleProcess& process);

// Without waiting: absent while the child runs. The status has no code when the child was ended by a signal.
Result<std::optional<ExitStatus>> poll_console_exit(ConsoleProcess& process);

// Releases the handles, standard input and channel; lines still waiting are dropped. The child runs on
// with its group, and is handed back so that its group can still be ended.
std::shared_ptr<Process> close_console_process(ConsoleProcess process);

// The children of released console processes whose groups still had programs running (a server that a
// command started in the background), so that the program's end ends those too.
using ConsoleGroupsLeftRunning = std::vector<std::shared_ptr<Process>>;

// Keeps the child while any program of its group runs; lets go of those kept before whose programs have
// all ended.
void keep_while_running(ConsoleGroupsLeftRunning& kept, std::shared_ptr<Process> child);

// Ends every kept group and lets go of them.
void end_groups_left_running(ConsoleGroupsLeftRunning& kept);
