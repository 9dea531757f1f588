#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/app_state.h"
#include "console/console_polling.h"

// Polls the console as frames would (every few milliseconds) until the condition holds.
inline bool poll_until(AppState& state, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        poll_console_process(state);
    }
    return true;
}

inline void poll_until_ended(AppState& state) {
    ASSERT_TRUE(poll_until(state, [&] { return !state.console_process; })) << "the console child never ended";
}
