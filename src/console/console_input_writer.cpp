#include "console/console_input_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "common/threads.h"
#include "common/wake_up.h"

struct ConsoleInputWriter::Shared {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<std::string> queue;
    bool released = false;
    std::optional<std::string> failure;
    bool failure_taken = false;
};

namespace {

void write_queued_input(const std::shared_ptr<ConsoleInputWriter::Shared>& shared, PipeWriter pipe) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->queued.wait(lock, [&] { return shared->released || !shared->queue.empty(); });
        if (shared->released) return;
        std::string text = std::move(shared->queue.front());
        shared->queue.pop_front();
        lock.unlock();
        const auto written = pipe.write_all(text);
        lock.lock();
        if (!written) {
            shared->failure = written.error();
            shared->queue.clear();
            lock.unlock();
            wake_user_interface();
            return;
        }
    }
}

}  // namespace

ConsoleInputWriter::ConsoleInputWriter(PipeWriter pipe) : shared_(std::make_shared<Shared>()) {
    spawn_detached([shared = shared_, pipe = std::move(pipe)]() mutable {
        write_queued_input(shared, std::move(pipe));
    });
}

ConsoleInputWriter::~ConsoleInputWriter() {
    if (!shared_) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->released = true;
        shared_->queue.clear();
    }
    shared_->queued.notify_one();
}

Result<void> ConsoleInputWriter::write(std::string text) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->failure) {
            // Reported by this caller, so not a second time by the polling step.
            shared_->failure_taken = true;
            return std::unexpected(*shared_->failure);
        }
        shared_->queue.push_back(std::move(text));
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
