#pragma once

#include <chrono>
#include <stop_token>
#include <string>

#include "app/operation_message.h"
#include "toolchain/run_budget.h"

struct AppState;

// Starts `task` on a detached worker with a fresh operation channel and marks the state busy.
void start_operation(AppState& state, std::string description, OperationTask task);

// Applies what the running operation has reported; when it has ended, records the
// result, returns to idle and refreshes the environment.
void poll_operation_messages(AppState& state);

// Shows a result in the "Command Result" boxes and appends it to the output log.
void record_result(AppState& state, std::string text);

// Re-runs the environment queries side by side into the state's installed lists, all of them within
// one budget. Touches nothing but `state`, so it may run on any thread, and on several at once for
// states of their own. A stop request ends the runs at once, leaving their fields with "stopped".
void refresh_environment(AppState& state, std::chrono::milliseconds budget = kUserInterfaceRunLimit,
                         std::stop_token stop = {});
