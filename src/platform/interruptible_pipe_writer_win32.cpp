#include "platform/interruptible_pipe_writer.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/windows_error.h"

// An anonymous pipe can be neither polled nor written overlapped, and closing a handle that another
// thread is blocked writing on waits for that write, so a blocked write is cancelled instead.
struct InterruptiblePipeWriter::State {
    explicit State(HANDLE handle) : pipe(handle) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { CloseHandle(pipe); }

    HANDLE pipe;
    std::mutex mutex;
    bool interrupted = false;
    // The thread inside WriteFile, while one is; it stays there (alive) until it can take the mutex.
    HANDLE writing_thread = nullptr;
};

namespace {

std::unexpected<std::string> interrupted() {
    return std::unexpected(std::string(InterruptiblePipeWriter::kInterruptedText));
}

}  // namespace

InterruptiblePipeWriter::InterruptiblePipeWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

InterruptiblePipeWriter::InterruptiblePipeWriter(InterruptiblePipeWriter&& other) noexcept = default;

InterruptiblePipeWriter& InterruptiblePipeWriter::operator=(InterruptiblePipeWriter&& other) noexcept = default;

InterruptiblePipeWriter::~InterruptiblePipeWriter() = default;

Result<InterruptiblePipeWriter> InterruptiblePipeWriter::open(PipeWriter pipe) {
    return InterruptiblePipeWriter(std::make_unique<State>(reinterpret_cast<HANDLE>(pipe.release())));
}

Result<void> InterruptiblePipeWriter::write_all(std::string_view data) {
    State& state = *state_;
    // A handle of this thread that CancelSynchronousIo may use; the pseudo-handle means the caller's own.
    HANDLE thread = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, THREAD_TERMINATE,
                         FALSE, 0)) {
        return last_windows_error();
    }
    Result<void> result;
    while (result && !data.empty()) {
        {
            std::lock_guard lock(state.mutex);
            if (state.interrupted) {
                result = interrupted();
                break;
            }
            state.writing_thread = thread;
        }
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD count = 0;
        const bool written = WriteFile(state.pipe, data.data(), wanted, &count, nullptr);
        const DWORD error = GetLastError();
        std::lock_guard lock(state.mutex);
        state.writing_thread = nullptr;
        if (state.interrupted) {
            result = interrupted();
        } else if (!written) {
            result = std::unexpected(windows_error_text(error));
        } else {
            data.remove_prefix(count);
        }
    }
    CloseHandle(thread);
    return result;
}

void InterruptiblePipeWriter::interrupt() {
    std::unique_lock lock(state_->mutex);
    state_->interrupted = true;
    // A cancel that comes before the writing thread is inside WriteFile finds nothing to cancel, so it
    // is repeated until it catches the write or the write has ended by itself: a moment at most.
    while (state_->writing_thread != nullptr) {
        if (CancelSynchronousIo(state_->writing_thread)) return;
        lock.unlock();
        SwitchToThread();
        lock.lock();
    }
}
