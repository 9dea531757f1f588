#include "toolchain/run_budget.h"

#include <cstddef>
#include <system_error>
#include <thread>
#include <utility>

RunBudget::RunBudget(std::chrono::milliseconds total, std::stop_token stop)
    : total_(total), stop_(std::move(stop)), deadline_(std::chrono::steady_clock::now() + total) {}

RunBudget::Attempt RunBudget::attempt(const ProcessSpec& spec) const {
    // Rounded up, so the run's own limit never ends it before the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (timed_out_.contains(spec.program) || left <= std::chrono::milliseconds::zero()) {
        return {.collected = std::unexpected(timed_out_text(total_))};
    }
    if (stop_.stop_requested()) return {.collected = std::unexpected(std::string("stopped"))};
    auto collected = run_and_collect(spec, {.limit = left, .max_output = kToolOutputLimit, .stop = stop_});
    // Only the limit ends a run at the deadline; whatever else failed did so before it.
    if (!collected && std::chrono::steady_clock::now() >= deadline_) {
        return {.collected = std::unexpected(timed_out_text(total_)), .reached_deadline = true};
    }
    return {.collected = std::move(collected)};
}

Result<CollectedOutput> RunBudget::settle(const ProcessSpec& spec, Attempt attempt) {
    if (attempt.reached_deadline) timed_out_.insert(spec.program);
    return std::move(attempt.collected);
}

Result<CollectedOutput> RunBudget::collect(const ProcessSpec& spec) { return settle(spec, attempt(spec)); }

std::vector<Result<CollectedOutput>> RunBudget::collect_together(const std::vector<ProcessSpec>& specs) {
    std::vector<Attempt> attempts(specs.size());
    {
        // Each thread writes its own attempt; all are joined here, before the attempts are read.
        std::vector<std::jthread> runs;
        runs.reserve(specs.size());
        for (std::size_t index = 0; index < specs.size(); ++index) {
            try {
                runs.emplace_back([this, &specs, &attempts, index] { attempts[index] = attempt(specs[index]); });
            } catch (const std::system_error&) {
                // A run that gets no thread of its own is made on this one, beside those already started.
                attempts[index] = attempt(specs[index]);
            }
        }
    }
    std::vector<Result<CollectedOutput>> results;
    results.reserve(specs.size());
    for (std::size_t index = 0; index < specs.size(); ++index) {
        results.push_back(settle(specs[index], std::move(attempts[index])));
    }
    return results;
}
