#include "platform/process.h"
#include "platform/process_outputs.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "common/threads.h"
#include "platform/environment.h"
#include "platform/utf16.h"
#include "platform/windows_error.h"
#include "platform/windows_path.h"

namespace {

constexpr std::intptr_t kNoHandle = -1;

void close_handle(std::intptr_t handle) {
    if (handle != kNoHandle && handle != 0) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) = delete;
    ~UniqueHandle() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }

    HANDLE get() const { return handle_; }
    std::intptr_t release() { return reinterpret_cast<std::intptr_t>(std::exchange(handle_, nullptr)); }

private:
    HANDLE handle_ = nullptr;
};

// One of the child's standard streams: the end the child gets (none for a stream the parent does not have)
// and, for a pipe, the parent's end.
struct ChildStream {
    UniqueHandle child_end;
    std::optional<UniqueHandle> parent_end;
};

// The child's end is made inheritable alone; the parent's end never reaches any child.
Result<ChildStream> pipe_stream(bool child_reads) {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    // The size Linux gives a pipe, so a chatty child waits on the reader as rarely there as here.
    if (!CreatePipe(&read_end, &write_end, nullptr, 65536)) return last_windows_error();
    ChildStream stream{UniqueHandle(child_reads ? read_end : write_end),
                       UniqueHandle(child_reads ? write_end : read_end)};
    if (!SetHandleInformation(stream.child_end.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
        return last_windows_error();
    }
    return stream;
}

Result<ChildStream> null_stream(bool child_reads) {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES), .bInheritHandle = TRUE};
    const HANDLE device = CreateFileW(L"NUL", child_reads ? GENERIC_READ : GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return last_windows_error();
    return ChildStream{UniqueHandle(device), std::nullopt};
}

// An inheritable duplicate, so the parent's own handle keeps its flags and the child gets its own copy.
Result<ChildStream> inherited_stream(DWORD standard_stream) {
    const HANDLE own = GetStdHandle(standard_stream);
    if (own == nullptr || own == INVALID_HANDLE_VALUE) return ChildStream{};
    HANDLE duplicate = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &duplicate, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
        return last_windows_error();
    }
    return ChildStream{UniqueHandle(duplicate), std::nullopt};
}

Result<ChildStream> child_stream(DWORD standard_stream, StreamMode mode) {
    const bool child_reads = standard_stream == STD_INPUT_HANDLE;
    switch (mode) {
        case StreamMode::Null:
            return null_stream(child_reads);
        case StreamMode::Pipe:
            return pipe_stream(child_reads);
        case StreamMode::Inherit:
            return inherited_stream(standard_stream);
    }
    std::unreachable();
}

bool is_file(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A name without an extension means its ".exe"; one with an extension is tried as it is.
std::wstring with_executable_extension(const std::wstring& name) {
    const std::size_t last_part = name.find_last_of(L"\\/:");
    const std::size_t dot = name.rfind(L'.');
    const bool has_extension = dot != std::wstring::npos && (last_part == std::wstring::npos || dot > last_part);
    return has_extension ? name : name + L".exe";
}

// Where PATH is unset, the folder where Windows keeps its own programs.
std::wstring default_search_path() {
    std::array<wchar_t, MAX_PATH> folder{};
    const UINT length = GetSystemDirectoryW(folder.data(), MAX_PATH);
    return std::wstring(folder.data(), length < MAX_PATH ? length : 0);
}

// CreateProcessW alone would search the parent's own folder and current folder before PATH, would add no
// ".exe" and would give its file-not-found text for a missing program, so bare names are looked up here.
Result<std::wstring> resolve_program(const std::wstring& program) {
    const std::wstring name = with_executable_extension(program);
    if (program.find_first_of(L"\\/:") != std::wstring::npos) return name;
    const auto path = environment_variable("PATH");
    const std::wstring search_path = path ? to_utf16(*path) : default_search_path();
    std::wstring_view entries = search_path;
    while (true) {
        const std::size_t semicolon = entries.find(L';');
        std::wstring_view entry = entries.substr(0, semicolon);
        // Installers sometimes write an entry in quotes; empty entries name nothing.
        if (entry.size() >= 2 && entry.front() == L'"' && entry.back() == L'"') {
            entry = entry.substr(1, entry.size() - 2);
        }
        if (!entry.empty()) {
            std::wstring candidate(entry);
            if (candidate.back() != L'\\' && candidate.back() != L'/') candidate += L'\\';
            candidate += name;
            // A relative entry names a folder under the parent's current folder, not the child's working folder.
            if (is_file(candidate)) return without_api_prefix(api_path(candidate)).wstring();
        }
        if (semicolon == std::wstring_view::npos) return std::unexpected(std::string("program not found"));
        entries.remove_prefix(semicolon + 1);
    }
}

// Quoted so that CommandLineToArgvW and the C runtime give back exactly `argument`: backslashes are
// literal except right before a quote, where each one is doubled and the quote escaped.
void append_argument(std::wstring& line, std::wstring_view argument) {
    line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        line += c;
        backslashes = 0;
    }
    // The closing quote follows, so trailing backslashes are doubled too.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// The program's name is read up to the next quote with no escapes at all, so it cannot hold a quote.
Result<std::wstring> command_line(const ProcessSpec& spec) {
    if (spec.program.contains('"')) return std::unexpected(windows_error_text(ERROR_INVALID_NAME));
    std::wstring line = L"\"" + to_utf16(spec.program) + L"\"";
    for (const auto& argument : spec.arguments) append_argument(line, to_utf16(argument));
    return line;
}

// A NUL byte would silently cut the text short in the child.
bool has_nul_byte(const ProcessSpec& spec) {
    const auto has_nul = [](const std::string& text) { return text.contains('\0'); };
    return has_nul(spec.program) || std::ranges::any_of(spec.arguments, has_nul) ||
           (spec.working_folder && has_nul(*spec.working_folder));
}

// Limits inheritance to the child's own ends, so no handle another thread made inheritable meanwhile
// (such as a pipe end for a second child being started) leaks into this child.
class InheritedHandleList {
public:
    explicit InheritedHandleList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {}
    InheritedHandleList(const InheritedHandleList&) = delete;
    InheritedHandleList& operator=(const InheritedHandleList&) = delete;
    ~InheritedHandleList() {
        if (initialized_) DeleteProcThreadAttributeList(list());
    }

    // Absent when there is nothing to inherit: an empty list is refused.
    Result<LPPROC_THREAD_ATTRIBUTE_LIST> attributes() {
        if (handles_.empty()) return nullptr;
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        if (!InitializeProcThreadAttributeList(list(), 1, 0, &size)) return last_windows_error();
        initialized_ = true;
        if (!UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
            return last_windows_error();
        }
        return list();
    }

private:
    LPPROC_THREAD_ATTRIBUTE_LIST list() { return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data()); }

    std::vector<HANDLE> handles_;
    std::vector<char> storage_;
    bool initialized_ = false;
};

// Read once the child has ended; the 32-bit code is read as signed, as an NTSTATUS crash code is.
Result<ExitStatus> exit_status(HANDLE process) {
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code)) return last_windows_error();
    return ExitStatus{.code = static_cast<std::int32_t>(code)};
}

// Whether the job's programs all end when its last handle closes.
bool set_kill_on_close(HANDLE job, bool kill) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = kill ? JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE : 0;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

// Ending with its last handle, the job also ends when the program itself ends without releasing the
// Process: a crash, or a worker still running a tool at the exit.
Result<UniqueHandle> kill_on_close_job() {
    UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    if (job.get() == nullptr) return last_windows_error();
    if (!set_kill_on_close(job.get(), true)) return last_windows_error();
    return job;
}

// The child was started suspended, so nothing it starts can run before it is in the job.
Result<void> run_in_job(HANDLE job, HANDLE process, HANDLE thread) {
    if (AssignProcessToJobObject(job, process) && ResumeThread(thread) != static_cast<DWORD>(-1)) return {};
    const auto error = last_windows_error();
    TerminateProcess(process, 1);
    return error;
}

// Milliseconds to wait until the deadline, INFINITE without one; rounded up, so a wait never wakes
// just short of the deadline.
DWORD wait_time(const std::optional<std::chrono::steady_clock::time_point>& deadline) {
    if (!deadline) return INFINITE;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    return static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INFINITE - 1));
}

// What the two reader threads share with the caller. Each reader owns it along with its pipe, so one
// still blocked when the caller gives up (a grandchild holds the pipe open) touches no stack that is gone.
struct SharedReads {
    explicit SharedReads(std::optional<std::size_t> limit)
        : max_output(limit), overflowed(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

    const std::optional<std::size_t> max_output;
    // Set by the reader whose sink would pass max_output; that reader stops there.
    UniqueHandle overflowed;
    std::mutex mutex;
    std::condition_variable ended;
    int reading = 2;
    std::optional<std::size_t> full_sink;
    // Grown chunk by chunk, so the caller can take what has come when it stops waiting.
    std::array<std::string, 2> sinks;
    std::array<Result<void>, 2> results;
};

void read_one(const std::shared_ptr<SharedReads>& reads, std::size_t index, PipeReader pipe) {
    std::vector<char> buffer(65536);
    Result<void> result;
    while (true) {
        const auto count = pipe.read(buffer.data(), buffer.size());
        if (!count) result = std::unexpected(count.error());
        if (!count || *count == 0) break;
        std::lock_guard lock(reads->mutex);
        reads->sinks[index].append(buffer.data(), *count);
        if (reads->max_output && reads->sinks[index].size() > *reads->max_output) {
            if (!reads->full_sink) reads->full_sink = index;
            SetEvent(reads->overflowed.get());
            break;
        }
    }
    std::lock_guard lock(reads->mutex);
    reads->results[index] = std::move(result);
    --reads->reading;
    reads->ended.notify_all();
}

}  // namespace

struct Process::Handles {
    // Releasing the Process leaves the job's programs running, as closing the process handle leaves the
    // child; only a handle that the system closes (the program ending without a release) ends them.
    ~Handles() {
        if (job.get() != nullptr) set_kill_on_close(job.get(), false);
    }

    // Kept open for the Process's life, so the child's status stays readable and its id never names
    // another process meanwhile; closing it leaves the child running.
    UniqueHandle process;
    // The job of a child that asked for a group of its own; none otherwise.
    UniqueHandle job;
    std::optional<PipeWriter> stdin_writer;
    std::optional<PipeReader> stdout_reader;
    std::optional<PipeReader> stderr_reader;
};

PipeReader::PipeReader(std::intptr_t handle) : handle_(handle) {}

PipeReader::PipeReader(PipeReader&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

PipeReader& PipeReader::operator=(PipeReader&& other) noexcept {
    if (this != &other) {
        close_handle(handle_);
        handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
}

PipeReader::~PipeReader() { close_handle(handle_); }

Result<std::size_t> PipeReader::read(char* buffer, std::size_t size) {
    if (size == 0) return 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    while (true) {
        DWORD count = 0;
        if (ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, wanted, &count, nullptr)) {
            // A child's zero-byte write arrives as a zero-byte read; only a closed pipe ends the stream.
            if (count > 0) return count;
            continue;
        }
        if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
        return last_windows_error();
    }
}

PipeWriter::PipeWriter(std::intptr_t handle) : handle_(handle) {}

PipeWriter::PipeWriter(PipeWriter&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

PipeWriter& PipeWriter::operator=(PipeWriter&& other) noexcept {
    if (this != &other) {
        close_handle(handle_);
        handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
}

PipeWriter::~PipeWriter() { close_handle(handle_); }

Process::Process(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

Process::Process(Process&& other) noexcept = default;

Process& Process::operator=(Process&& other) noexcept = default;

Process::~Process() = default;

std::optional<PipeWriter> Process::take_stdin() { return std::exchange(handles_->stdin_writer, std::nullopt); }

std::optional<PipeReader> Process::take_stdout() { return std::exchange(handles_->stdout_reader, std::nullopt); }

std::optional<PipeReader> Process::take_stderr() { return std::exchange(handles_->stderr_reader, std::nullopt); }

// The process handle is only read while the Process lives, so these need no lock between threads.
Result<ExitStatus> Process::wait() {
    const HANDLE process = handles_->process.get();
    if (WaitForSingleObject(process, INFINITE) == WAIT_FAILED) return last_windows_error();
    return exit_status(process);
}

// The exit code alone cannot tell: a running child reads as STILL_ACTIVE, and so does one that exited with 259.
Result<std::optional<ExitStatus>> Process::try_wait() {
    const HANDLE process = handles_->process.get();
    switch (WaitForSingleObject(process, 0)) {
        case WAIT_OBJECT_0: {
            const auto status = exit_status(process);
            if (!status) return std::unexpected(status.error());
            return *status;
        }
        case WAIT_TIMEOUT:
            return std::nullopt;
        default:
            return last_windows_error();
    }
}

Result<bool> Process::group_running() {
    const HANDLE job = handles_->job.get();
    if (job == nullptr) {
        const auto exited = try_wait();
        if (!exited) return std::unexpected(exited.error());
        return !*exited;
    }
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr)) {
        return last_windows_error();
    }
    return accounting.ActiveProcesses > 0;
}

Result<void> Process::terminate() {
    const HANDLE process = handles_->process.get();
    const HANDLE job = handles_->job.get();
    if (job != nullptr ? TerminateJobObject(job, 1) : TerminateProcess(process, 1)) return {};
    const DWORD error = GetLastError();
    // A child that has ended already is refused with "access denied"; ending it is then done.
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return {};
    return std::unexpected(windows_error_text(error));
}

Result<Process> start_process(const ProcessSpec& spec) {
    if (has_nul_byte(spec)) return std::unexpected(windows_error_text(ERROR_INVALID_PARAMETER));
    const auto program = resolve_program(to_utf16(spec.program));
    if (!program) return std::unexpected(program.error());
    auto line = command_line(spec);
    if (!line) return std::unexpected(line.error());
    const std::wstring working_folder = spec.working_folder ? to_utf16(*spec.working_folder) : std::wstring();

    auto input = child_stream(STD_INPUT_HANDLE, spec.stdin_mode);
    if (!input) return std::unexpected(input.error());
    auto output = child_stream(STD_OUTPUT_HANDLE, spec.stdout_mode);
    if (!output) return std::unexpected(output.error());
    auto errors = child_stream(STD_ERROR_HANDLE, spec.stderr_mode);
    if (!errors) return std::unexpected(errors.error());

    std::vector<HANDLE> child_ends;
    for (const ChildStream* stream : {&*input, &*output, &*errors}) {
        if (stream->child_end.get() != nullptr) child_ends.push_back(stream->child_end.get());
    }
    const bool inherits = !child_ends.empty();
    InheritedHandleList inherited(std::move(child_ends));
    const auto attributes = inherited.attributes();
    if (!attributes) return std::unexpected(attributes.error());

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input->child_end.get();
    startup.StartupInfo.hStdOutput = output->child_end.get();
    startup.StartupInfo.hStdError = errors->child_end.get();
    startup.lpAttributeList = *attributes;
    DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
    if (*attributes != nullptr) flags |= EXTENDED_STARTUPINFO_PRESENT;
    auto job = spec.own_group ? kill_on_close_job() : Result<UniqueHandle>(UniqueHandle());
    if (!job) return std::unexpected(job.error());
    if (job->get() != nullptr) flags |= CREATE_SUSPENDED;

    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program->c_str(), line->data(), nullptr, nullptr, inherits, flags, nullptr,
                        spec.working_folder ? working_folder.c_str() : nullptr, &startup.StartupInfo, &started)) {
        return last_windows_error();
    }
    UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    if (job->get() != nullptr) {
        if (auto running = run_in_job(job->get(), process.get(), thread.get()); !running) {
            return std::unexpected(running.error());
        }
    }
    // The child's ends close when the streams go out of scope, so each pipe ends with the child's copy.

    auto handles = std::make_unique<Process::Handles>(std::move(process), std::move(*job));
    if (input->parent_end) handles->stdin_writer.emplace(input->parent_end->release());
    if (output->parent_end) handles->stdout_reader.emplace(output->parent_end->release());
    if (errors->parent_end) handles->stderr_reader.emplace(errors->parent_end->release());
    return Process(std::move(handles));
}

// Anonymous pipes can be neither polled nor read with a time limit, so each has a thread of its own
// while this one waits for the child's exit. A synchronous read cannot be cancelled soundly from outside
// (a cancel that comes between two reads is lost), so a reader the caller stops waiting for is left to
// end with its pipe: at once when the child is ended, or when the last program holding the pipe lets go.
Result<OutputsEnd> read_outputs_until_exit(Process& process, PipeReader stdout_pipe, PipeReader stderr_pipe,
                                           std::string& stdout_bytes, std::string& stderr_bytes,
                                           const OutputReading& reading) {
    auto reads = std::make_shared<SharedReads>(reading.max_output);
    if (reads->overflowed.get() == nullptr) return last_windows_error();
    spawn_detached([reads, pipe = std::move(stdout_pipe)]() mutable { read_one(reads, 0, std::move(pipe)); });
    spawn_detached([reads, pipe = std::move(stderr_pipe)]() mutable { read_one(reads, 1, std::move(pipe)); });
    const auto full = [&]() -> std::optional<OutputsEnd> {
        if (!reads->full_sink) return std::nullopt;
        return *reads->full_sink == 0 ? OutputsEnd::StdoutFull : OutputsEnd::StderrFull;
    };
    const HANDLE awaited[] = {process.handles_->process.get(), reads->overflowed.get()};
    switch (WaitForMultipleObjects(2, awaited, FALSE, wait_time(reading.deadline))) {
        case WAIT_OBJECT_0:
            break;
        case WAIT_OBJECT_0 + 1: {
            std::lock_guard lock(reads->mutex);
            return *full();
        }
        case WAIT_TIMEOUT:
            return OutputsEnd::DeadlinePassed;
        default:
            return last_windows_error();
    }
    // What comes after the exit is read until the grace or the deadline, whichever ends first.
    auto until = std::chrono::steady_clock::now() + reading.grace;
    if (reading.deadline && *reading.deadline < until) until = *reading.deadline;
    std::unique_lock lock(reads->mutex);
    reads->ended.wait_until(lock, until, [&] { return reads->reading == 0 || reads->full_sink; });
    if (const auto overflow = full()) return *overflow;
    stdout_bytes += std::exchange(reads->sinks[0], {});
    stderr_bytes += std::exchange(reads->sinks[1], {});
    for (const auto& result : reads->results) {
        if (!result) return std::unexpected(result.error());
    }
    return OutputsEnd::ChildExited;
}

// Windows has no SIGPIPE: a write to a closed pipe fails with an error by itself.
void ignore_broken_pipe_signal() {}
