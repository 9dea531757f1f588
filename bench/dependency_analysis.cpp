// Analysis of a generated 600-package workspace with 100 members: the time from parsed metadata to
// trees ready for their first frame (the roots open, their children drawn as headers or labels), and
// the peak memory of the whole process.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "dependencies/cargo_metadata.h"
#include "peak_memory.h"
#include "support/generated_workspace.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct FrameNodes {
    std::size_t drawn = 0;
    std::size_t headers = 0;
};

// What the first frame asks of the trees: each root open, each of its children a header or a label.
FrameNodes first_frame(const DependencyAnalysis& analysis) {
    FrameNodes nodes;
    for (const DependencyNode& root : analysis.roots) {
        ++nodes.drawn;
        nodes.headers += root.has_children() ? 1 : 0;
        for (const DependencyNode& child : root.children()) {
            ++nodes.drawn;
            nodes.headers += child.has_children() ? 1 : 0;
        }
    }
    return nodes;
}

// The nodes of the full expansion, counted without the back edges (which only add more).
long double eager_node_lower_bound(const GeneratedWorkspace& workspace) {
    std::unordered_map<std::string, long double> subtree;
    // Lower packages come first and back edges are ignored, so every dependency is counted already.
    for (const GeneratedPackage& package : workspace.packages) {
        long double nodes = 1;
        for (const std::string& dependency : package.dependencies) {
            if (const auto found = subtree.find(dependency); found != subtree.end()) nodes += found->second;
        }
        subtree.emplace(package.id, nodes);
    }
    long double total = 0;
    for (const std::string& member : workspace.members) total += subtree.at(member);
    return total;
}

}  // namespace

int main() {
    const auto workspace = generate_workspace({});
    std::string json = cargo_metadata_json(workspace);
    std::printf("workspace: %zu packages, %zu members, metadata %.1f MB, full expansion above %.2Le nodes\n",
                workspace.packages.size(), workspace.members.size(), static_cast<double>(json.size()) / 1e6,
                eager_node_lower_bound(workspace));

    const auto parse_start = Clock::now();
    auto metadata = parse_cargo_metadata(json);
    const double parse_ms = milliseconds_since(parse_start);
    if (!metadata) {
        std::fprintf(stderr, "%s\n", metadata.error().c_str());
        return 1;
    }
    json.clear();
    json.shrink_to_fit();
    std::printf("parse: %.1f ms, peak memory so far %.1f MB\n", parse_ms, bench::peak_megabytes());

    std::vector<double> times;
    FrameNodes frame;
    for (int run = 0; run < 10; ++run) {
        const auto start = Clock::now();
        const auto analysis = build_dependency_tree(*metadata);
        if (!analysis) {
            std::fprintf(stderr, "%s\n", analysis.error().c_str());
            return 1;
        }
        frame = first_frame(*analysis);
        times.push_back(milliseconds_since(start));
    }
    const double first = times.front();
    std::ranges::sort(times);
    std::printf(
        "parsed metadata to first frame: %.2f ms first run, %.2f ms median of 10 "
        "(%zu nodes drawn, %zu of them headers; goal < 500 ms)\n",
        first, times[times.size() / 2], frame.drawn, frame.headers);
    std::printf("peak memory: %.1f MB (goal < 100 MB)\n", bench::peak_megabytes());
}
