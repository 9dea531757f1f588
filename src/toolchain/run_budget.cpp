#include "toolchain/run_budget.h"

#include <cstddef>
#include <system_error>
#include <thread>
#include <utility>

RunBudget::RunBudget(std::chrono::milliseconds total, std::stop_token stop)
    : total_(total), stop_(std::move(stop)), deadline_(std::chrono::steady_clock::now() + total) {}

// Reads the budget alone, so several threads may collect at once.
Result<CollectedOutput> RunBudget::collect(const ProcessSpec& spec) const {
    // Rounded up, so the run's own limit never ends it before the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return std::unexpected(timed_out_text(total_));
    auto collected = run_and_collect(spec, {.limit = left, .max_output = kToolOutputLimit, .stop = stop_});
    // Only the limit ends a run at the deadline; whatever else failed did so before it.
    if (!collected && !stop_.stop_requested() && std::chrono::steady_clock::now() >= deadline_) {
        return std::unexpected(timed_out_text(total_));
    }
    return collected;
}

std::vector<Result<CollectedOutput>> RunBudget::collect_together(const std::vector<ProcessSpec>& specs) const {
    std::vector<Result<CollectedOutput>> results(specs.size());
    {
        // Each thread writes its own result; all are joined here, before the results are read.
        std::vector<std::jthread> runs;
        runs.reserve(specs.size());
        for (std::size_t index = 0; index < specs.size(); ++index) {
            try {
                runs.emplace_back([this, &specs, &results, index] { results[index] = collect(specs[index]); });
            } catch (const std::system_error&) {
                // A run that gets no thread of its own is made on this one, beside those already started.
                results[index] = collect(specs[index]);
            }
        }
    }
    return results;
}
