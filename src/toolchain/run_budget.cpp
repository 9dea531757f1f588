#include "toolchain/run_budget.h"

RunBudget::RunBudget(std::chrono::milliseconds total)
    : total_(total), deadline_(std::chrono::steady_clock::now() + total) {}

Result<CollectedOutput> RunBudget::collect(const ProcessSpec& spec) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (timed_out_.contains(spec.program) || left <= std::chrono::milliseconds::zero()) {
        return std::unexpected(timed_out_text(total_));
    }
    auto collected = run_and_collect(spec, left);
    // Only the limit ends a run at the deadline; whatever else failed did so before it.
    if (!collected && std::chrono::steady_clock::now() >= deadline_) {
        timed_out_.insert(spec.program);
        return std::unexpected(timed_out_text(total_));
    }
    return collected;
}
