#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "common/threads.h"
#include "platform/unique_fd_posix.h"
#include "platform/process_outputs.h"
#include "platform/process_stat_posix.h"
#include "platform/utf8_path.h"

extern char** environ;

struct Process::Handles {
    pid_t pid = -1;
    // The child leads a process group of its own, whose id is its pid.
    bool own_group = false;
    std::optional<PipeWriter> stdin_writer;
    std::optional<PipeReader> stdout_reader;
    std::optional<PipeReader> stderr_reader;
    std::mutex mutex;
    // Set once the child's exit has been seen. It is reaped only when the Process is released: until then
    // its pid, and so its group's id, can name no other process.
    std::optional<ExitStatus> status;
};

namespace {

std::unexpected<std::string> os_error(int error) { return std::unexpected(std::string(std::strerror(error))); }

void close_descriptor(std::intptr_t handle) {
    if (handle >= 0) close(static_cast<int>(handle));
}

struct PipeEnds {
    UniqueFd read;
    UniqueFd write;
};

// A child end on 0, 1 or 2 (when the parent's own are closed) could be overwritten by another of the
// child's redirections before it is duplicated, so pipe ends are kept above them.
Result<UniqueFd> above_standard_streams(UniqueFd fd) {
    if (fd.get() > STDERR_FILENO) return fd;
    const int moved = fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0) return os_error(errno);
    return UniqueFd(moved);
}

// Close-on-exec from the start, so no other child started meanwhile inherits either end.
Result<PipeEnds> make_pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return os_error(errno);
    auto read_end = above_standard_streams(UniqueFd(fds[0]));
    auto write_end = above_standard_streams(UniqueFd(fds[1]));
    if (!read_end) return std::unexpected(read_end.error());
    if (!write_end) return std::unexpected(write_end.error());
    return PipeEnds{std::move(*read_end), std::move(*write_end)};
}

bool is_executable_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

// posix_spawn gives ENOENT both for a missing program and a missing working folder, so bare names are
// looked up here to tell the two apart.
Result<std::string> resolve_program(const std::string& program) {
    if (program.contains('/')) return program;
    const char* path = std::getenv("PATH");
    std::string_view entries = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = entries.find(':');
        const std::string_view entry = entries.substr(0, colon);
        const std::string candidate = (entry.empty() ? std::string(".") : std::string(entry)) + "/" + program;
        if (is_executable_file(candidate)) {
            // A relative entry names the parent's folder, not the child's working folder.
            std::error_code error;
            const auto absolute = std::filesystem::absolute(path_from_utf8(candidate), error);
            return error ? candidate : utf8_from_path(absolute);
        }
        if (colon == std::string_view::npos) return std::unexpected(std::string("program not found"));
        entries.remove_prefix(colon + 1);
    }
}

// A NUL byte would silently cut the text short in the child.
bool has_nul_byte(const ProcessSpec& spec) {
    const auto has_nul = [](const std::string& text) { return text.contains('\0'); };
    return has_nul(spec.program) || std::ranges::any_of(spec.arguments, has_nul) ||
           (spec.working_folder && has_nul(*spec.working_folder));
}

class SpawnSetup {
public:
    SpawnSetup() {
        note(posix_spawn_file_actions_init(&actions));
        note(posix_spawnattr_init(&attributes));
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }

    // Keeps the first failure; the spawn is not attempted after one.
    void note(int result) {
        if (error == 0) error = result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int error = 0;
};

// Connects the child's descriptor `target` as `mode` says; for a pipe, returns the parent's end and
// keeps the child's end open in `child_ends` until the spawn.
Result<std::optional<UniqueFd>> connect_stream(SpawnSetup& setup, std::vector<UniqueFd>& child_ends, int target,
                                               StreamMode mode) {
    const bool child_reads = target == STDIN_FILENO;
    switch (mode) {
        case StreamMode::Inherit:
            return std::nullopt;
        case StreamMode::Null:
            setup.note(posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null",
                                                        child_reads ? O_RDONLY : O_WRONLY, 0));
            return std::nullopt;
        case StreamMode::Pipe: {
            auto ends = make_pipe();
            if (!ends) return std::unexpected(ends.error());
            UniqueFd& child_end = child_reads ? ends->read : ends->write;
            setup.note(posix_spawn_file_actions_adddup2(&setup.actions, child_end.get(), target));
            child_ends.push_back(std::move(child_end));
            return std::move(child_reads ? ends->write : ends->read);
        }
    }
    std::unreachable();
}

ExitStatus exit_status(const siginfo_t& info) {
    if (info.si_code == CLD_EXITED) return ExitStatus{.code = static_cast<std::int32_t>(info.si_status)};
    return ExitStatus{};
}

// The child's status once it has exited, without reaping it; absent while it runs (with WNOHANG).
Result<std::optional<ExitStatus>> observe_exit(Process::Handles& handles, int flags) {
    {
        std::lock_guard lock(handles.mutex);
        if (handles.status) return handles.status;
    }
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(handles.pid), &info, WEXITED | WNOWAIT | flags) != 0) {
        if (errno != EINTR) return os_error(errno);
    }
    if (info.si_pid == 0) return std::nullopt;
    std::lock_guard lock(handles.mutex);
    handles.status = exit_status(info);
    return handles.status;
}

// Readable once the child has exited; none when its exit has been seen already, or when the system
// refuses a pidfd (an older kernel, a seccomp profile that does not know the call): the caller then
// looks for the exit itself.
UniqueFd exit_watch(Process::Handles& handles) {
    std::lock_guard lock(handles.mutex);
    if (handles.status) return UniqueFd(-1);
    // Through syscall: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
    return UniqueFd(static_cast<int>(syscall(SYS_pidfd_open, handles.pid, 0)));
}

// The child keeps running, and so does its group; the child is reaped here once it has exited, or by a
// detached thread once it does, so it leaves no zombie.
void release_child(std::unique_ptr<Process::Handles> handles) {
    if (!handles) return;
    const auto exited = observe_exit(*handles, WNOHANG);
    if (exited && *exited) {
        while (waitpid(handles->pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return;
    }
    spawn_detached([pid = handles->pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    });
}

// Whether a process other than a zombie belongs to the group: what /proc/<pid>/stat says after the
// command's closing parenthesis is the state, the parent and the group.
Result<bool> group_has_live_member(pid_t group) {
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(path_from_utf8("/proc"), error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().native();
        if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) continue;
        const auto stat = read_process_stat(name);
        if (stat && stat->process_group == group && stat->state != 'Z' && stat->state != 'X') return true;
    }
    if (error) return os_error(error.value());
    return false;
}

// poll's timeout until the deadline, -1 without one, absent once it has passed. Rounded up, so poll
// never wakes just short of the deadline and spins.
std::optional<int> poll_timeout(const std::optional<std::chrono::steady_clock::time_point>& deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return std::nullopt;
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX));
}

}  // namespace

PipeReader::PipeReader(std::intptr_t handle) : handle_(handle) {}

PipeReader::PipeReader(PipeReader&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

PipeReader& PipeReader::operator=(PipeReader&& other) noexcept {
    if (this != &other) {
        close_descriptor(handle_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

PipeReader::~PipeReader() { close_descriptor(handle_); }

Result<std::size_t> PipeReader::read(char* buffer, std::size_t size) {
    while (true) {
        const ssize_t count = ::read(static_cast<int>(handle_), buffer, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return os_error(errno);
    }
}

PipeWriter::PipeWriter(std::intptr_t handle) : handle_(handle) {}

PipeWriter::PipeWriter(PipeWriter&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

PipeWriter& PipeWriter::operator=(PipeWriter&& other) noexcept {
    if (this != &other) {
        close_descriptor(handle_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

PipeWriter::~PipeWriter() { close_descriptor(handle_); }

Process::Process(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

Process::Process(Process&& other) noexcept = default;

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        release_child(std::move(handles_));
        handles_ = std::move(other.handles_);
    }
    return *this;
}

Process::~Process() { release_child(std::move(handles_)); }

std::optional<PipeWriter> Process::take_stdin() { return std::exchange(handles_->stdin_writer, std::nullopt); }

std::optional<PipeReader> Process::take_stdout() { return std::exchange(handles_->stdout_reader, std::nullopt); }

std::optional<PipeReader> Process::take_stderr() { return std::exchange(handles_->stderr_reader, std::nullopt); }

Result<ExitStatus> Process::wait() {
    // Blocks without the lock, so a terminate on another thread meanwhile still reaches the group.
    const auto status = observe_exit(*handles_, 0);
    if (!status) return std::unexpected(status.error());
    return **status;
}

Result<std::optional<ExitStatus>> Process::try_wait() { return observe_exit(*handles_, WNOHANG); }

// The child is not reaped while the Process lives, so its pid, and its group's id, name nothing else.
Result<void> Process::terminate() {
    std::lock_guard lock(handles_->mutex);
    // A group whose programs have all ended is ended already.
    if (kill(handles_->own_group ? -handles_->pid : handles_->pid, SIGKILL) != 0 && errno != ESRCH) {
        return os_error(errno);
    }
    return {};
}

Result<bool> Process::group_running() {
    const auto exited = try_wait();
    if (!exited) return std::unexpected(exited.error());
    if (!*exited) return true;
    if (!handles_->own_group) return false;
    return group_has_live_member(handles_->pid);
}

Result<Process> start_process(const ProcessSpec& spec) {
    if (has_nul_byte(spec)) return os_error(EINVAL);
    const auto program = resolve_program(spec.program);
    if (!program) return std::unexpected(program.error());

    SpawnSetup setup;
    if (spec.working_folder) {
        setup.note(posix_spawn_file_actions_addchdir_np(&setup.actions, spec.working_folder->c_str()));
    }
    std::vector<UniqueFd> child_ends;
    auto stdin_end = connect_stream(setup, child_ends, STDIN_FILENO, spec.stdin_mode);
    if (!stdin_end) return std::unexpected(stdin_end.error());
    auto stdout_end = connect_stream(setup, child_ends, STDOUT_FILENO, spec.stdout_mode);
    if (!stdout_end) return std::unexpected(stdout_end.error());
    auto stderr_end = connect_stream(setup, child_ends, STDERR_FILENO, spec.stderr_mode);
    if (!stderr_end) return std::unexpected(stderr_end.error());
    // Descriptors a library opened without close-on-exec stay out of the child too.
    setup.note(posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1));

    // The application ignores SIGPIPE and a thread may block signals; neither is the child's business.
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    setup.note(posix_spawnattr_setsigdefault(&setup.attributes, &default_signals));
    setup.note(posix_spawnattr_setsigmask(&setup.attributes, &no_signals));
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (spec.own_group) {
        setup.note(posix_spawnattr_setpgroup(&setup.attributes, 0));
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    setup.note(posix_spawnattr_setflags(&setup.attributes, flags));
    if (setup.error != 0) return os_error(setup.error);

    std::vector<char*> argv;
    argv.reserve(spec.arguments.size() + 2);
    argv.push_back(const_cast<char*>(spec.program.c_str()));
    for (const auto& argument : spec.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int error = posix_spawn(&pid, program->c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0) return os_error(error);

    auto handles = std::make_unique<Process::Handles>();
    handles->pid = pid;
    handles->own_group = spec.own_group;
    if (*stdin_end) handles->stdin_writer.emplace((*stdin_end)->release());
    if (*stdout_end) handles->stdout_reader.emplace((*stdout_end)->release());
    if (*stderr_end) handles->stderr_reader.emplace((*stderr_end)->release());
    return Process(std::move(handles));
}

Result<OutputsEnd> read_outputs_until_exit(Process& process, PipeReader stdout_pipe, PipeReader stderr_pipe,
                                           std::string& stdout_bytes, std::string& stderr_bytes,
                                           const OutputReading& reading) {
    // Without a pidfd the exit is looked for between short waits on the pipes.
    constexpr std::chrono::milliseconds kExitCheckInterval(10);
    Process::Handles& handles = *process.handles_;
    const UniqueFd watch = exit_watch(handles);
    std::optional<std::chrono::steady_clock::time_point> exited_at;
    const auto look_for_exit = [&]() -> Result<void> {
        const auto exited = observe_exit(handles, WNOHANG);
        if (!exited) return std::unexpected(exited.error());
        if (*exited) exited_at = std::chrono::steady_clock::now();
        return {};
    };
    if (auto looked = look_for_exit(); !looked) return std::unexpected(looked.error());
    PipeReader* readers[] = {&stdout_pipe, &stderr_pipe};
    std::string* sinks[] = {&stdout_bytes, &stderr_bytes};
    const OutputsEnd full[] = {OutputsEnd::StdoutFull, OutputsEnd::StderrFull};
    pollfd polled[] = {{static_cast<int>(stdout_pipe.handle_), POLLIN, 0},
                       {static_cast<int>(stderr_pipe.handle_), POLLIN, 0},
                       {watch.get(), POLLIN, 0}};
    std::array<char, 65536> buffer;
    int open_streams = 2;
    while (!exited_at || open_streams > 0) {
        // Waiting for the exit ends at the deadline; reading after it, at the end of the grace or the
        // deadline, whichever comes first.
        auto until = reading.deadline;
        if (exited_at && (!until || *exited_at + reading.grace < *until)) until = *exited_at + reading.grace;
        auto timeout = poll_timeout(until);
        if (!timeout) break;
        if (!exited_at && !watch) timeout = std::min<int>(*timeout < 0 ? INT_MAX : *timeout, kExitCheckInterval.count());
        if (poll(polled, 3, *timeout) < 0) {
            if (errno == EINTR) continue;
            return os_error(errno);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            if (polled[i].fd < 0 || polled[i].revents == 0) continue;
            const auto count = readers[i]->read(buffer.data(), buffer.size());
            if (!count) return std::unexpected(count.error());
            if (*count == 0) {
                polled[i].fd = -1;
                --open_streams;
                continue;
            }
            sinks[i]->append(buffer.data(), *count);
            if (reading.max_output && sinks[i]->size() > *reading.max_output) return full[i];
        }
        if (polled[2].fd >= 0 && polled[2].revents != 0) {
            exited_at = std::chrono::steady_clock::now();
            polled[2].fd = -1;
        } else if (!exited_at && !watch) {
            if (auto looked = look_for_exit(); !looked) return std::unexpected(looked.error());
        }
    }
    return exited_at ? OutputsEnd::ChildExited : OutputsEnd::DeadlinePassed;
}

void ignore_broken_pipe_signal() { signal(SIGPIPE, SIG_IGN); }
