#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Whether the condition comes true, checked every few milliseconds. The bound is only there to fail
// a test whose condition never comes, so it is far beyond what a busy machine needs.
inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
