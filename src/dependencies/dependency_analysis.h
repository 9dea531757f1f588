#pragma once

// The dependency trees of a project. Shared dependencies are expanded under every parent, so a
// full expansion grows with the number of paths through the graph (astronomically, for large
// workspaces); a node therefore builds its children only when they are first asked for, and a
// tree costs only what the user opens. Every node built is exactly the node of the eager
// expansion: children in the order of the resolve node's "deps", cut where a package is its own
// ancestor on the path, and nothing below depth 128.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// What the analysis keeps of one entry of the metadata's package list.
struct PackageInfo {
    std::string name;
    std::string version;
    std::optional<std::string> source;
};

// The package list and the resolved graph of one analysis, shared by all its nodes and never
// changed once built. Packages are numbered in the order their ids first appear.
struct DependencyGraph {
    std::vector<PackageInfo> packages;
    std::unordered_map<std::string, std::uint32_t> package_numbers;
    // Per package: its resolve node's dependencies that are in the package list, in order.
    std::vector<std::vector<std::uint32_t>> dependencies;
};

// The packages from a root down to a node, the node's own package first; shared by the node's
// descendants and never changed.
struct DependencyPath {
    std::uint32_t package = 0;
    std::shared_ptr<const DependencyPath> parent;
};

// One package in a dependency tree; `source` is absent for a local or workspace package.
//
// Not thread-safe: `children()` fills a cache inside a const node. The worker builds the roots
// only; from the moment the analysis is sent, its nodes are used on the user-interface thread
// alone. The Dependencies view calls `children()` only inside an opened collapsing header, so
// closed headers build nothing; `has_children()` answers without building anything.
struct DependencyNode {
    std::string name;
    std::string version;
    std::optional<std::string> source;

    // Whether `children()` is non-empty.
    bool has_children() const;
    // The dependencies that form nodes, in order; built on the first call and kept.
    const std::vector<DependencyNode>& children() const;

private:
    friend std::optional<DependencyNode> build_dependency_node(std::shared_ptr<const DependencyGraph> graph,
                                                               std::uint32_t package,
                                                               std::shared_ptr<const DependencyPath> parent_path,
                                                               std::size_t depth);
    DependencyNode(std::shared_ptr<const DependencyGraph> graph, std::shared_ptr<const DependencyPath> path,
                   std::size_t depth);
    std::shared_ptr<const DependencyGraph> graph_;
    std::shared_ptr<const DependencyPath> path_;
    std::size_t depth_ = 0;
    mutable std::vector<DependencyNode> children_;
    mutable bool children_built_ = false;
};

// The node for a package of the graph at `depth` below a root, `parent_path` being the path of
// its parent (none for a root); none past depth 128 or when the package is already on the path.
// Its children are not built yet.
std::optional<DependencyNode> build_dependency_node(std::shared_ptr<const DependencyGraph> graph, std::uint32_t package,
                                                    std::shared_ptr<const DependencyPath> parent_path,
                                                    std::size_t depth);

// The dependency tree of each root package and the number of distinct packages.
struct DependencyAnalysis {
    std::vector<DependencyNode> roots;
    std::size_t package_count = 0;
};
