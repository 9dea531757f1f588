#pragma once

// A question put to the tools: the runs that answer it and how their collected results read. Questions
// are asked together, so that all their runs go side by side within one budget and a run that several
// of them need is made once.
//
//     const auto [info, toolchains] = ask_together(budget, query_environment_info(), list_installed_toolchains());

#include <cstddef>
#include <functional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "common/result.h"
#include "platform/process.h"
#include "toolchain/run_budget.h"

using CollectedRuns = std::span<const Result<CollectedOutput>>;

template <typename Answer>
struct ToolQuery {
    std::vector<ProcessSpec> runs;
    // Given the results of `runs`, in their order.
    std::function<Answer(CollectedRuns)> read;
};

// Reads the answer from the front of `results`, which then begins after the query's runs.
template <typename Answer>
Answer take_answer(const ToolQuery<Answer>& query, CollectedRuns& results) {
    const CollectedRuns own = results.first(query.runs.size());
    results = results.subspan(query.runs.size());
    return query.read(own);
}

// One question made of several: their runs in order, and `combine` applied to their answers.
template <typename Combine, typename... Answers>
auto combined_query(Combine combine, ToolQuery<Answers>... parts)
    -> ToolQuery<std::invoke_result_t<Combine, Answers...>> {
    ToolQuery<std::invoke_result_t<Combine, Answers...>> query;
    (query.runs.insert(query.runs.end(), parts.runs.begin(), parts.runs.end()), ...);
    query.read = [combine = std::move(combine), ... parts = std::move(parts)](CollectedRuns results) {
        // Braces read the parts in order, each from where the one before it ended.
        std::tuple<Answers...> answers{take_answer(parts, results)...};
        return std::apply(combine, std::move(answers));
    };
    return query;
}

// Each distinct run once, all side by side within the budget, and the answers in the queries' order.
template <typename... Answers>
std::tuple<Answers...> ask_together(const RunBudget& budget, ToolQuery<Answers>... queries) {
    const auto all = combined_query([](Answers... answers) { return std::tuple<Answers...>{std::move(answers)...}; },
                                    std::move(queries)...);
    std::vector<ProcessSpec> distinct;
    std::vector<std::size_t> source;
    for (const ProcessSpec& run : all.runs) {
        std::size_t index = 0;
        while (index < distinct.size() && !(distinct[index] == run)) ++index;
        if (index == distinct.size()) distinct.push_back(run);
        source.push_back(index);
    }
    const auto collected = budget.collect_together(distinct);
    std::vector<Result<CollectedOutput>> results;
    results.reserve(source.size());
    for (const std::size_t index : source) results.push_back(collected[index]);
    return all.read(results);
}
