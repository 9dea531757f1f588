#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/app_state.h"
#include "console/console_polling.h"
#include "support/eventually.h"

// Polls the console as frames would (every few milliseconds) until the condition holds.
inline bool poll_until(AppState& state, const std::function<bool()>& condition) {
    return eventually([&] {
        if (condition()) return true;
        poll_console_process(state);
        return condition();
    });
}

inline void poll_until_ended(AppState& state) {
    ASSERT_TRUE(poll_until(state, [&] { return !state.console_process; })) << "the console child never ended";
}
