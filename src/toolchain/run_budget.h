#pragma once

// One time budget for the tool runs that the window's thread waits on together (a refresh, a check):
// each run may take what is left of it, and a tool that used it up is not started again, so a hung tool
// holds the window for the budget once rather than for every run that asks it.

#include <chrono>
#include <set>
#include <string>

#include "common/result.h"
#include "platform/process.h"

class RunBudget {
public:
    explicit RunBudget(std::chrono::milliseconds total = kUserInterfaceRunLimit);

    // run_and_collect within what is left. A run that passes the budget, any later run of the same
    // program and any run once nothing is left fail with "timed out after {total}".
    Result<CollectedOutput> collect(const ProcessSpec& spec);

private:
    std::chrono::milliseconds total_;
    std::chrono::steady_clock::time_point deadline_;
    std::set<std::string> timed_out_;
};
