#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/fake_tools.h"

// The calls that start with `prefix`, in order, leaving out the environment queries around them.
inline std::vector<std::string> calls_starting(const FakeTools& tools, std::string_view prefix) {
    std::vector<std::string> found;
    for (std::string& call : tools.calls()) {
        if (call.starts_with(prefix)) found.push_back(std::move(call));
    }
    return found;
}
