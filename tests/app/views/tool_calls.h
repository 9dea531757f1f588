#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_tools.h"

// The calls in order, without the environment queries that run before and after an operation.
inline std::vector<std::string> operation_calls(const FakeTools& tools) {
    constexpr std::array<std::string_view, 8> kQueries = {
        "rustup show",           "rustc --version",       "cargo --version",      "rustup --version",
        "rustup toolchain list", "rustup component list", "cargo install --list", "rustup target list --installed",
    };
    std::vector<std::string> calls = tools.calls();
    std::erase_if(calls, [&](const std::string& call) { return std::ranges::find(kQueries, call) != kQueries.end(); });
    return calls;
}
