#pragma once

// Child processes: started from an argument vector (never through a shell), with
// standard streams connected to nothing, a pipe or the parent's own.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

enum class StreamMode { Null, Pipe, Inherit };

struct ProcessSpec {
    // A bare name is looked up on PATH; a missing program gives "program not found".
    std::string program;
    std::vector<std::string> arguments;
    // Absent: the parent's current folder.
    std::optional<std::string> working_folder;
    StreamMode stdin_mode = StreamMode::Null;
    StreamMode stdout_mode = StreamMode::Pipe;
    StreamMode stderr_mode = StreamMode::Pipe;
    // In a group of its own (a process group on POSIX, a job object on Windows), so that terminate ends
    // the child and every program it started that is still in the group. Asked for, not given to all:
    // a program started by a tool that asks for none stays in the tool's group and ends with it, where a
    // group of its own would take it out of reach (process groups do not nest). On POSIX the group is
    // also out of the terminal's foreground, so a Ctrl+C there no longer reaches it; the program has no
    // terminal in normal use, and the children that ask read no terminal.
    bool own_group = false;

    bool operator==(const ProcessSpec&) const = default;
};

// How a child ended: its 32-bit exit status read as signed, or none (ended by a signal).
struct ExitStatus {
    std::optional<std::int32_t> code;
    bool success() const { return code == 0; }
};

class Process;
struct OutputReading;
enum class OutputsEnd;

// The parent's read end of a child's output pipe. Closed when released.
class PipeReader {
public:
    explicit PipeReader(std::intptr_t handle);
    PipeReader(PipeReader&& other) noexcept;
    PipeReader& operator=(PipeReader&& other) noexcept;
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    ~PipeReader();

    // Up to `size` bytes; 0 at the end of the stream.
    Result<std::size_t> read(char* buffer, std::size_t size);

private:
    // Polls both outputs' handles at once where the system can.
    friend Result<OutputsEnd> read_outputs_until_exit(Process&, PipeReader, PipeReader, std::string&, std::string&,
                                                      const OutputReading&);
    std::intptr_t handle_;
};

// The parent's write end of a child's input pipe, written through InterruptiblePipeWriter. Closed when
// released.
class PipeWriter {
public:
    explicit PipeWriter(std::intptr_t handle);
    PipeWriter(PipeWriter&& other) noexcept;
    PipeWriter& operator=(PipeWriter&& other) noexcept;
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;
    ~PipeWriter();

    // Hands the handle over, for the caller to close; -1 is "none" on every system.
    std::intptr_t release() { return std::exchange(handle_, -1); }

private:
    std::intptr_t handle_;
};

// A started child. Releasing it never stops the child or its group.
class Process {
public:
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // Each pipe end can be taken once; absent when that stream is not a pipe.
    std::optional<PipeWriter> take_stdin();
    std::optional<PipeReader> take_stdout();
    std::optional<PipeReader> take_stderr();

    // wait, try_wait, terminate and group_running may be called from different threads at once. The
    // child's id stays its own (on POSIX it is not reaped) until the Process is released, so terminate
    // reaches the child's group for as long as the Process lives, also once the child itself has exited.
    Result<ExitStatus> wait();
    // Absent while the child runs.
    Result<std::optional<ExitStatus>> try_wait();
    // Ends the child; one started in a group of its own ends together with every program still in its
    // group, whether or not the child itself still runs.
    Result<void> terminate();
    // Whether any program of the child's group still runs, the child itself included; for a child without
    // a group of its own, whether the child runs.
    Result<bool> group_running();

    struct Handles;

private:
    friend Result<Process> start_process(const ProcessSpec& spec);
    // Watches for the child's exit while it reads the outputs.
    friend Result<OutputsEnd> read_outputs_until_exit(Process&, PipeReader, PipeReader, std::string&, std::string&,
                                                      const OutputReading&);
    explicit Process(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

Result<Process> start_process(const ProcessSpec& spec);

// What bounds a collected run; a run without bounds lasts as long as its child.
struct CollectBounds {
    // A child still running by then is ended with its group, and the error is "timed out after 20 s"
    // (or "… 250 ms" for a limit of no whole seconds). The outputs are read no longer than that either.
    std::optional<std::chrono::milliseconds> limit;
    // The most each output may bring: a child that prints more is ended with its group, and the error is
    // "printed more than 8 MiB on standard output" (or "… standard error").
    std::optional<std::size_t> max_output;
    // A stop request ends the child with its group at once, and the error is "stopped".
    std::stop_token stop;
};

// Runs a child in a group of its own to its end with standard input from nothing, collecting both
// outputs. Once the child has exited, the outputs are read until they end or a short grace has passed
// (within the limit): a program the child left running may hold them open for as long as it lives, and
// what it writes later is not waited for (nor is it ended). Every way a run fails ends the child with
// its group, so no failed run leaves a program running.
struct CollectedOutput {
    ExitStatus status;
    std::string stdout_bytes;
    std::string stderr_bytes;
};
Result<CollectedOutput> run_and_collect(const ProcessSpec& spec, const CollectBounds& bounds = {});

// "timed out after 20 s", the error of a run that reached the limit.
std::string timed_out_text(std::chrono::milliseconds limit);

// The application itself ignores SIGPIPE, so a closed pipe is an error, not a crash
// (a no-op where there is no such signal).
void ignore_broken_pipe_signal();
