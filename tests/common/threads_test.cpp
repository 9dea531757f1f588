#include "common/threads.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "common/channel.h"

namespace {

// The next value, or why there is none, once the channel is no longer empty.
std::expected<int, TryRecvError> next_message(Receiver<int>& receiver) {
    auto message = receiver.try_recv();
    while (!message && message.error() == TryRecvError::Empty) {
        std::this_thread::yield();
        message = receiver.try_recv();
    }
    return message;
}

}  // namespace

TEST(SpawnDetached, AJobThatThrowsEndsAloneAndReleasesItsSender) {
    auto [sender, receiver] = make_channel<int>();
    spawn_detached([sender = std::move(sender)] {
        sender.send(1);
        throw std::runtime_error("worker failed");
    });
    EXPECT_EQ(next_message(receiver), 1);
    EXPECT_EQ(next_message(receiver).error(), TryRecvError::Closed);
}
