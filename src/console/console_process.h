#pragma once

// The console's one long-lived child: all three standard streams piped, its output read by two
// detached threads and handed to the user-interface thread one line per message.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/channel.h"
#include "common/result.h"
#include "platform/process.h"

// Moved, never copied. Releasing it (close_console_process) never stops the child.
struct ConsoleProcess {
    Process child;
    // Named apart from the C library's `stdin`, which is a macro on some platforms.
    std::optional<PipeWriter> stdin_pipe;
    // The lines of both output streams, line ends removed.
    Receiver<std::string> output;
};

// Starts the child in `working_folder` and its two output readers.
Result<ConsoleProcess> spawn_console_process(const std::string& program, const std::vector<std::string>& arguments,
                                             const std::string& working_folder);

// The bodies of the two reader threads: every line to the channel until the stream ends or its first
// read error, which is sent as one "ERROR reading stdout: …" / "ERROR reading stderr: …" line.
void forward_console_stdout(Sender<std::string> sender, PipeReader pipe);
void forward_console_stderr(Sender<std::string> sender, PipeReader pipe);

// Writes the text as it is, with no buffering of its own.
Result<void> write_console_stdin(ConsoleProcess& process, std::string_view text);

// Ends the direct child only; programs it started keep running.
Result<void> kill_console_process(ConsoleProcess& process);

// Without waiting: absent while the child runs. The status has no code when the child was ended by a signal.
Result<std::optional<ExitStatus>> poll_console_exit(ConsoleProcess& process);

// Releases the handles, standard input and channel; lines still waiting are dropped, the child runs on.
void close_console_process(ConsoleProcess process);
