#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One package in a dependency tree; `source` is absent for a local or workspace package.
struct DependencyNode {
    std::string name;
    std::string version;
    std::vector<DependencyNode> children;
    std::optional<std::string> source;
};

// The dependency tree of each root package and the number of distinct packages.
struct DependencyAnalysis {
    std::vector<DependencyNode> roots;
    std::size_t package_count = 0;
};
