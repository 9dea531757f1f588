#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/channel.h"
#include "online/crate_info.h"
#include "online/online_toolchain.h"

// How a command or an operation ended.
struct CommandOutcome {
    std::optional<std::string> error;
    std::optional<std::int32_t> exit_code;
    bool success = false;
};

struct OutputLine {
    std::string text;
};
struct OnlineToolchains {
    std::vector<OnlineToolchain> toolchains;
};
struct OnlineTargets {
    std::vector<std::string> targets;
};
struct CrateResults {
    std::vector<CrateInfo> crates;
};
// Always the last message of an operation.
struct Finished {
    CommandOutcome outcome;
};

using OperationMessage = std::variant<OutputLine, OnlineToolchains, OnlineTargets, CrateResults, Finished>;
using OperationSender = Sender<OperationMessage>;
using OperationReceiver = Receiver<OperationMessage>;

// The body of a background operation; it owns the inputs it needs.
using OperationTask = std::move_only_function<void(OperationSender)>;
