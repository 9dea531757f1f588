#pragma once

#include <string>

#include "platform/process.h"

// Whether the machine's own `program --version` runs: the few read-only tests of the real tools skip without it.
inline bool real_tool_available(const std::string& program) {
    const auto run = run_and_collect(ProcessSpec{.program = program, .arguments = {"--version"}});
    return run && run->status.success();
}
