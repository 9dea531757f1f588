#include "console/console_process.h"

#include <string_view>
#include <vector>
#include <utility>

#include "common/threads.h"
#include "common/wake_up.h"
#include "platform/line_reader.h"

namespace {

void forward_console_lines(const Sender<std::string>& sender, PipeReader pipe, std::string_view error_prefix) {
    LineReader reader(std::move(pipe));
    while (true) {
        auto lines = reader.next_lines();
        if (!lines || !*lines) {
            if (!lines) sender.send(std::string(error_prefix) + lines.error() + "\n");
            reader.discard_rest();
            return;
        }
        // A released console drops the lines; the pipe is still read to its end.
        sender.send(std::move(**lines));
    }
}

}  // namespace

Result<ConsoleProcess> spawn_console_process(const std::string& program, const std::vector<std::string>& arguments,
                                             const std::string& working_folder) {
    auto child = start_process(ProcessSpec{
        .program = program,
        .arguments = arguments,
        .working_folder = working_folder,
        .stdin_mode = StreamMode::Pipe,
        .stdout_mode = StreamMode::Pipe,
        .stderr_mode = StreamMode::Pipe,
        // So that Stop ends whatever the child started too: a server of `cargo run`, test binaries.
        .own_group = true,
    });
    if (!child) return std::unexpected(child.error());
    auto stdin_pipe = child->take_stdin();
    auto stdout_pipe = child->take_stdout();
    if (!stdout_pipe) return std::unexpected(std::string("Could not open process stdout."));
    auto stderr_pipe = child->take_stderr();
    if (!stderr_pipe) return std::unexpected(std::string("Could not open process stderr."));

    auto shared_child = std::make_shared<Process>(std::move(*child));
    spawn_detached([child = shared_child] {
        // An error leaves the exit to the polling step, which is woken to find it.
        (void)child->wait();
        wake_user_interface();
    });
    auto [sender, receiver] = make_channel<std::string>();
    spawn_detached([sender, pipe = std::move(*stdout_pipe)]() mutable {
        forward_console_stdout(std::move(sender), std::move(pipe));
    });
    spawn_detached([sender, pipe = std::move(*stderr_pipe)]() mutable {
        forward_console_stderr(std::move(sender), std::move(pipe));
    });
    return ConsoleProcess{
        .child = std::move(shared_child),
        .stdin_writer = stdin_pipe ? std::optional<ConsoleInputWriter>(std::move(*stdin_pipe)) : std::nullopt,
        .output = std::move(receiver),
    };
}

void forward_console_stdout(Sender<std::string> sender, PipeReader pipe) {
    forward_console_lines(sender, std::move(pipe), "ERROR reading stdout: ");
}

void forward_console_stderr(Sender<std::string> sender, PipeReader pipe) {
    forward_console_lines(sender, std::move(pipe), "ERROR reading stderr: ");
}

Result<void> write_console_stdin(ConsoleProcess& process, std::string& line) {
    if (!process.stdin_writer) return std::unexpected(std::string("Process stdin is not available."));
    return process.stdin_writer->write_line(line);
}

Result<void> kill_console_process(ConsoleProcess& process) {
    const auto terminated = process.child->terminate();
    if (terminated) return {};
    // A child that has already ended cannot be ended again.
    const auto ended = process.child->try_wait();
    if (ended && *ended) return {};
    return terminated;
}

Result<std::optional<ExitStatus>> poll_console_exit(ConsoleProcess& process) { return process.child->try_wait(); }

// Taken by value, so its input and channel are released here.
std::shared_ptr<Process> close_console_process(ConsoleProcess process) { return std::move(process.child); }

void keep_while_running(ConsoleGroupsLeftRunning& kept, std::shared_ptr<Process> child) {
    // A group that cannot be looked at is kept: ending it at the close is safe, letting it go is not.
    const auto running = [](const std::shared_ptr<Process>& process) {
        const auto found = process->group_running();
        return !found || *found;
    };
    std::erase_if(kept, [&](const std::shared_ptr<Process>& process) { return !running(process); });
    if (child && running(child)) kept.push_back(std::move(child));
}

void end_groups_left_running(ConsoleGroupsLeftRunning& kept) {
    for (const auto& child : kept) (void)child->terminate();
    kept.clear();
}
