#include "common/channel.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> drain_values(Receiver<int>& receiver) {
    std::vector<int> values;
    while (auto value = receiver.try_recv()) values.push_back(*value);
    return values;
}

}  // namespace

TEST(Channel, KeepsTheOrderOfSends) {
    auto [sender, receiver] = make_channel<int>();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sender.send(i));
    EXPECT_EQ(drain_values(receiver), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(receiver.try_recv().error(), TryRecvError::Empty);
}

TEST(Channel, ClosesOnlyWhenEverySenderIsGoneAndNothingIsLeft) {
    auto [sender, receiver] = make_channel<int>();
    {
        Sender<int> copy = sender;
        Sender<int> moved = std::move(sender);
        copy.send(1);
        EXPECT_EQ(receiver.drain().closed, false);
        moved.send(2);
    }
    // Both senders are gone, but a value is still waiting.
    auto first = receiver.try_recv();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, 2);
    EXPECT_EQ(receiver.try_recv().error(), TryRecvError::Closed);
}

TEST(Channel, DrainTakesEverythingWaitingAndTellsWhetherClosed) {
    auto [sender, receiver] = make_channel<int>();
    sender.send(7);
    sender.send(8);
    auto open = receiver.drain();
    EXPECT_EQ(open.items, (std::deque<int>{7, 8}));
    EXPECT_FALSE(open.closed);
    sender.send(9);
    { Sender<int> released = std::move(sender); }
    auto closed = receiver.drain();
    EXPECT_EQ(closed.items, (std::deque<int>{9}));
    EXPECT_TRUE(closed.closed);
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
    auto [sender, receiver] = make_channel<int>();
    EXPECT_TRUE(sender.send(1));
    EXPECT_TRUE(sender.send(2));
    EXPECT_EQ(drain_values(receiver), (std::vector<int>{1, 2}));
    { Receiver<int> released = std::move(receiver); }
    EXPECT_FALSE(sender.send(3));
}

TEST(Channel, CarriesEveryValueFromManyThreads) {
    auto [sender, receiver] = make_channel<int>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([sender, t] {
            for (int i = 0; i < 1000; ++i) sender.send(t * 1000 + i);
        });
    }
    { Sender<int> released = std::move(sender); }
    for (auto& thread : threads) thread.join();
    // Each thread's values arrive in the order it sent them.
    std::vector<int> next_of_thread(4, 0);
    for (int value : drain_values(receiver)) EXPECT_EQ(value % 1000, next_of_thread[value / 1000]++);
    EXPECT_EQ(next_of_thread, std::vector<int>(4, 1000));
    EXPECT_EQ(receiver.try_recv().error(), TryRecvError::Closed);
}
