#include "console/console_input_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "common/threads.h"
#include "common/wake_up.h"
#include "platform/interruptible_pipe_writer.h"

struct ConsoleInputWriter::Shared {
    std::mutex mutex;
    std::condition_variable queued;
    // Absent when the pipe could not be set up; the failure says why.
    std::optional<InterruptiblePipeWriter> pipe;
    std::deque<std::string> lines;
    bool released = false;
    std::optional<std::string> failure;
    bool failure_taken = false;
};

namespace {

// A line and its line end in two writes, so the line is never copied to append one.
Result<void> write_with_line_end(InterruptiblePipeWriter& pipe, std::string_view line) {
    if (auto written = pipe.write_all(line); !written) return written;
    return pipe.write_all("\n");
}

void write_queued_lines(const std::shared_ptr<ConsoleInputWriter::Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->queued.wait(lock, [&] { return shared->released || !shared->lines.empty(); });
        if (shared->released) return;
        const std::string line = std::move(shared->lines.front());
        shared->lines.pop_front();
        lock.unlock();
        const auto written = write_with_line_end(*shared->pipe, line);
        lock.lock();
        // A write the release interrupted is no failure to report.
        if (shared->released) return;
        if (!written) {
            shared->failure = written.error();
            shared->lines.clear();
            lock.unlock();
            wake_user_interface();
            return;
        }
    }
}

}  // namespace

ConsoleInputWriter::ConsoleInputWriter(PipeWriter pipe) : shared_(std::make_shared<Shared>()) {
    auto opened = InterruptiblePipeWriter::open(std::move(pipe));
    if (!opened) {
        shared_->failure = opened.error();
        return;
    }
    shared_->pipe.emplace(std::move(*opened));
    spawn_detached([shared = shared_] { write_queued_lines(shared); });
}

ConsoleInputWriter::~ConsoleInputWriter() {
    if (!shared_) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->released = true;
        shared_->lines.clear();
    }
    shared_->queued.notify_one();
    if (shared_->pipe) shared_->pipe->interrupt();
}

Result<void> ConsoleInputWriter::write_line(std::string& line) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->failure) {
            // Reported by this caller, so not a second time by the polling step.
            shared_->failure_taken = true;
            return std::unexpected(*shared_->failure);
        }
        // Moved out through a fresh string, as a moved-from or cleared one may keep its buffer.
        shared_->lines.push_back(std::exchange(line, std::string()));
    }
    shared_->queued.notify_one();
    return {};
}

std::optional<std::string> ConsoleInputWriter::take_failure() {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->failure || shared_->failure_taken) return std::nullopt;
    shared_->failure_taken = true;
    return shared_->failure;
}
