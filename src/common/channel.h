#pragma once

// An unbounded multi-producer, single-consumer channel. Senders are copyable;
// the channel reports itself closed to the receiver once every sender is gone
// and nothing is left to read. Sending fails once the receiver is gone. Every send and the release
// of every sender wake the user-interface thread, which is where receivers are drained.

#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <utility>

#include "common/wake_up.h"

enum class TryRecvError { Empty, Closed };

template <class T>
class Receiver;

namespace channel_detail {

template <class T>
struct SharedQueue {
    std::mutex mutex;
    std::deque<T> queue;
    std::size_t senders = 1;
    bool receiver_alive = true;
};

}  // namespace channel_detail

template <class T>
class Sender {
public:
    Sender(const Sender& other) : shared_(other.shared_) {
        if (shared_) {
            std::lock_guard lock(shared_->mutex);
            ++shared_->senders;
        }
    }
    Sender(Sender&& other) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(shared_, other.shared_);
        return *this;
    }
    ~Sender() {
        if (!shared_) return;
        {
            std::lock_guard lock(shared_->mutex);
            --shared_->senders;
        }
        wake_user_interface();
    }

    // False when the receiver is gone; the value is then dropped.
    bool send(T value) const {
        {
            std::lock_guard lock(shared_->mutex);
            if (!shared_->receiver_alive) return false;
            shared_->queue.push_back(std::move(value));
        }
        wake_user_interface();
        return true;
    }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();
    explicit Sender(std::shared_ptr<channel_detail::SharedQueue<T>> shared) : shared_(std::move(shared)) {}

    std::shared_ptr<channel_detail::SharedQueue<T>> shared_;
};

template <class T>
class Receiver {
public:
    // Everything waiting at one moment, and whether the channel was closed then.
    struct Batch {
        std::deque<T> items;
        bool closed = false;
    };

    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    Receiver(Receiver&& other) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
        Receiver released(std::move(*this));
        shared_ = std::move(other.shared_);
        return *this;
    }
    ~Receiver() {
        if (!shared_) return;
        std::deque<T> dropped;
        std::lock_guard lock(shared_->mutex);
        shared_->receiver_alive = false;
        dropped.swap(shared_->queue);
    }

    std::expected<T, TryRecvError> try_recv() {
        std::lock_guard lock(shared_->mutex);
        if (shared_->queue.empty()) {
            return std::unexpected(shared_->senders == 0 ? TryRecvError::Closed : TryRecvError::Empty);
        }
        T value = std::move(shared_->queue.front());
        shared_->queue.pop_front();
        return value;
    }

    // Takes everything waiting in one step, so a fast sender cannot keep the caller reading forever.
    Batch drain() {
        Batch batch;
        std::lock_guard lock(shared_->mutex);
        batch.items.swap(shared_->queue);
        batch.closed = shared_->senders == 0;
        return batch;
    }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();
    explicit Receiver(std::shared_ptr<channel_detail::SharedQueue<T>> shared) : shared_(std::move(shared)) {}

    std::shared_ptr<channel_detail::SharedQueue<T>> shared_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto shared = std::make_shared<channel_detail::SharedQueue<T>>();
    return {Sender<T>(shared), Receiver<T>(shared)};
}
