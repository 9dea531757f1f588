#pragma once

// One time budget for the tool runs that the window's thread waits on together (a refresh, a check):
// each run may take what is left of it, so a hung tool holds the window for the budget once rather than
// for every run that asks it.

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "common/result.h"
#include "platform/process.h"

// The budget for runs the user-interface thread waits on: long enough for a cold `cargo metadata` on
// a big workspace or a slow rustup start on a loaded machine, short enough that a hung tool does not
// pass for a dead program.
inline constexpr std::chrono::milliseconds kUserInterfaceRunLimit = std::chrono::seconds(20);

// What each output of such a run may bring. The tools print kilobytes, and a workspace's package
// list a few hundred more; a tool that prints without end is ended there, before it fills the memory.
inline constexpr std::size_t kToolOutputLimit = 8 * 1024 * 1024;

// May be used from several threads at once; collect_together makes its own threads and joins them
// before it returns.
class RunBudget {
public:
    // A stop request ends every run still going at once, and fails every later one, with "stopped".
    explicit RunBudget(std::chrono::milliseconds total = kUserInterfaceRunLimit, std::stop_token stop = {});

    // run_and_collect within what is left, each output within kToolOutputLimit. A run that passes the
    // budget, and any run once nothing is left, fails with "timed out after {total}".
    Result<CollectedOutput> collect(const ProcessSpec& spec) const;

    // Every run started at once, each as collect would make it, so together they take as long as the
    // slowest rather than their sum. Returns once all have ended (a run that passes the budget is ended
    // there), with the results in the specs' order.
    std::vector<Result<CollectedOutput>> collect_together(const std::vector<ProcessSpec>& specs) const;

private:
    std::chrono::milliseconds total_;
    std::stop_token stop_;
    std::chrono::steady_clock::time_point deadline_;
};
