#include "dependencies/dependency_analysis.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t max_depth = 128;

bool is_on_path(const DependencyPath* path, std::uint32_t package) {
    for (; path != nullptr; path = path->parent.get()) {
        if (path->package == package) return true;
    }
    return false;
}

}  // namespace

DependencyNode::DependencyNode(std::shared_ptr<const DependencyGraph> graph, std::shared_ptr<const DependencyPath> path,
                               std::size_t depth)
    : graph_(std::move(graph)), path_(std::move(path)), depth_(depth) {
    const PackageInfo& package = graph_->packages[path_->package];
    name = package.name;
    version = package.version;
    source = package.source;
}

bool DependencyNode::has_children() const {
    if (children_built_) return !children_.empty();
    if (depth_ >= max_depth) return false;
    return std::ranges::any_of(graph_->dependencies[path_->package],
                               [&](std::uint32_t dependency) { return !is_on_path(path_.get(), dependency); });
}

const std::vector<DependencyNode>& DependencyNode::children() const {
    if (!children_built_) {
        for (const std::uint32_t dependency : graph_->dependencies[path_->package]) {
            if (auto child = build_dependency_node(graph_, dependency, path_, depth_ + 1)) {
                children_.push_back(std::move(*child));
            }
        }
        children_built_ = true;
    }
    return children_;
}

std::optional<DependencyNode> build_dependency_node(std::shared_ptr<const DependencyGraph> graph, std::uint32_t package,
                                                    std::shared_ptr<const DependencyPath> parent_path,
                                                    std::size_t depth) {
    if (depth > max_depth || is_on_path(parent_path.get(), package)) return std::nullopt;
    auto path = std::make_shared<const DependencyPath>(DependencyPath{package, std::move(parent_path)});
    return DependencyNode(std::move(graph), std::move(path), depth);
}
