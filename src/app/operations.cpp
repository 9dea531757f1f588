#include "app/operations.h"

#include <optional>
#include <utility>

#include "app/app_state.h"
#include "app/result_text.h"
#include "common/threads.h"
#include "toolchain/environment_queries.h"

namespace {

// Applies one message; a `Finished` is held back in `outcome`, the last one winning.
void apply_message(AppState& state, OperationMessage& message, std::optional<CommandOutcome>& outcome) {
    std::visit(
        [&](auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, OutputLine>) {
                state.output_log += payload.text;
                state.output_log += '\n';
            } else if constexpr (std::is_same_v<Payload, OnlineToolchains>) {
                state.online_toolchains = std::move(payload.toolchains);
                state.catalog_status = "Loaded " + std::to_string(state.online_toolchains.size()) + " online toolchains.";
            } else if constexpr (std::is_same_v<Payload, OnlineTargets>) {
                state.online_targets = std::move(payload.targets);
                state.catalog_status = "Loaded " + std::to_string(state.online_targets.size()) + " online targets.";
            } else if constexpr (std::is_same_v<Payload, CrateResults>) {
                state.crate_results = std::move(payload.crates);
                state.catalog_status = "Found " + std::to_string(state.crate_results.size()) + " Cargo tools.";
            } else {
                outcome = std::move(payload.outcome);
            }
        },
        message);
}

}  // namespace

void start_operation(AppState& state, std::string description, OperationTask task) {
    auto [sender, receiver] = make_channel<OperationMessage>();
    state.operation_rx = std::move(receiver);
    state.busy = true;
    state.status = description;
    state.progress = 0.0f;
    state.output_log += "\n ";
    state.output_log += description;
    state.output_log += '\n';
    // A worker that fails (say, it cannot start a reader thread) just ends: its sender goes
    // with it, and the closed channel reports the operation as terminated.
    spawn_detached([task = std::move(task), worker_sender = std::move(sender)]() mutable {
        task(std::move(worker_sender));
    });
}

void poll_operation_messages(AppState& state) {
    if (!state.operation_rx) return;
    auto batch = state.operation_rx->drain();
    std::optional<CommandOutcome> outcome;
    for (auto& message : batch.items) apply_message(state, message, outcome);
    if (!outcome && batch.closed) outcome = CommandOutcome{.error = kOperationTerminatedText, .exit_code = std::nullopt, .success = false};
    if (!outcome) return;

    record_result(state, operation_result_text(state.status, *outcome));
    state.operation_rx.reset();
    state.busy = false;
    state.status.clear();
    state.progress = 0.0f;
    refresh_environment(state);
}

void record_result(AppState& state, std::string text) {
    state.command_result = std::move(text);
    state.output_log += '\n';
    state.output_log.append(60, '=');
    state.output_log += '\n';
    state.output_log += state.command_result;
    state.output_log += '\n';
}

void refresh_environment(AppState& state, std::chrono::milliseconds budget, std::stop_token stop) {
    RunBudget runs(budget, std::move(stop));
    auto [environment, toolchains, installed_targets, components, cargo_tools] =
        ask_together(runs, query_environment_info(), list_installed_toolchains(), list_installed_targets(),
                     list_components(), list_installed_cargo_tools());
    state.environment = std::move(environment);
    state.toolchains = std::move(toolchains);
    state.installed_targets = std::move(installed_targets);
    state.components = std::move(components);
    state.cargo_tools = std::move(cargo_tools);
}
