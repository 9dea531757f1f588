// `cargo metadata` output as the dependency analysis reads it, and the trees a user opens from it.

#include "dependencies/cargo_metadata.h"
#include "fuzz_input.h"

namespace {

// The Dependencies view opens a few levels; the full expansion can be astronomically large.
constexpr int kOpenedLevels = 6;
constexpr std::size_t kMaxOpenedNodes = 2000;

void open(const DependencyNode& node, int levels, std::size_t& budget) {
    const bool announced = node.has_children();
    const std::vector<DependencyNode>& children = node.children();
    require(announced == !children.empty(), "has_children tells whether children() has any");
    require(&node.children() == &children && node.has_children() == announced, "children are built once");
    if (levels == 0) return;
    for (const DependencyNode& child : children) {
        if (budget == 0) return;
        --budget;
        open(child, levels - 1, budget);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto metadata = parse_cargo_metadata(input_text(data, size));
    if (!metadata) return 0;
    const auto analysis = build_dependency_tree(*metadata);
    if (!analysis) return 0;
    std::size_t budget = kMaxOpenedNodes;
    for (const DependencyNode& root : analysis->roots) open(root, kOpenedLevels, budget);
    return 0;
}
