// The trees are built as the user opens them; here every opened node is checked against the plain
// eager expansion of the same node, on graphs whose full expansion could never be built.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dependencies/cargo_metadata.h"
#include "support/generated_workspace.h"

namespace {

struct ReferenceNode {
    std::string name;
    std::string version;
    std::optional<std::string> source;
    std::vector<ReferenceNode> children;
    // False where the expansion stopped early: `children` is then unknown.
    bool expanded = false;
};

// The eager expansion, stopped `levels` below the node.
class Reference {
public:
    explicit Reference(const GeneratedWorkspace& workspace) {
        for (const auto& package : workspace.packages) packages_.insert_or_assign(package.id, package);
    }

    std::optional<ReferenceNode> node(const std::string& id, std::unordered_set<std::string>& path, std::size_t depth,
                                      std::size_t levels) const {
        if (depth > 128) return std::nullopt;
        if (!path.insert(id).second) return std::nullopt;
        const auto package = packages_.find(id);
        if (package == packages_.end()) {
            path.erase(id);
            return std::nullopt;
        }
        ReferenceNode node{package->second.name, package->second.version, package->second.source, {}, levels > 0};
        if (levels > 0) {
            for (const auto& dependency : package->second.dependencies) {
                if (auto child = this->node(dependency, path, depth + 1, levels - 1)) {
                    node.children.push_back(std::move(*child));
                }
            }
        }
        path.erase(id);
        return node;
    }

    const GeneratedPackage& package(const std::string& id) const { return packages_.at(id); }

private:
    std::unordered_map<std::string, GeneratedPackage> packages_;
};

// Opens `node` as far as the reference was expanded.
void expect_same(const DependencyNode& node, const ReferenceNode& reference) {
    EXPECT_EQ(node.name, reference.name);
    EXPECT_EQ(node.version, reference.version);
    EXPECT_EQ(node.source, reference.source);
    if (!reference.expanded) return;
    EXPECT_EQ(node.has_children(), !reference.children.empty()) << node.name;
    const auto& children = node.children();
    if (children.size() != reference.children.size()) {
        ADD_FAILURE() << node.name << " has " << children.size() << " children, not " << reference.children.size();
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i) expect_same(children[i], reference.children[i]);
}

// Generated packages are named "p" and their number.
int number(const DependencyNode& node) { return std::stoi(node.name.substr(1)); }

DependencyAnalysis analyse(const GeneratedWorkspace& workspace) {
    // value() throws on an error text, which fails the test.
    return build_dependency_tree(parse_cargo_metadata(cargo_metadata_json(workspace)).value()).value();
}

// Every root opened `levels` deep.
void expect_roots_match(const GeneratedWorkspace& workspace, std::size_t levels) {
    const auto analysis = analyse(workspace);
    const Reference reference(workspace);
    EXPECT_EQ(analysis.roots.size(), workspace.members.size());
    EXPECT_EQ(analysis.package_count, workspace.packages.size());
    for (std::size_t i = 0; i < analysis.roots.size() && i < workspace.members.size(); ++i) {
        std::unordered_set<std::string> path;
        expect_same(analysis.roots[i], *reference.node(workspace.members[i], path, 0, levels));
    }
}

TEST(DependencyGuardTest, SmallGraphsOpenedCompletelyMatchTheEagerExpansion) {
    const std::vector<WorkspaceShape> shapes = {
        {.layers = 4, .packages_per_layer = 3, .dependencies_per_package = 2, .members = 3, .back_edges = 2},
        {.layers = 6, .packages_per_layer = 2, .dependencies_per_package = 3, .members = 2, .back_edges = 2},
        {.layers = 150, .packages_per_layer = 1, .dependencies_per_package = 1, .members = 1, .back_edges = 1},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.layers) + " layers");
        // More levels than any path can have, so the reference is the whole eager tree.
        expect_roots_match(generate_workspace(shape), 200);
    }
}

TEST(DependencyGuardTest, ALargeWorkspaceMatchesTheEagerExpansionWhereverItIsOpened) {
    const auto workspace = generate_workspace({});
    ASSERT_EQ(workspace.packages.size(), 600u);
    ASSERT_EQ(workspace.members.size(), 100u);
    expect_roots_match(workspace, 3);

    // Down one path as deep as it goes, always into the highest package that has children, so the path
    // runs down the layers and up the back edges again and again until the depth limit: each level
    // against the eager children of that path.
    const auto analysis = analyse(workspace);
    const Reference reference(workspace);
    std::unordered_map<std::string, std::string> ids;
    for (const auto& package : workspace.packages) ids.emplace(package.name, package.id);
    std::unordered_set<std::string> path;
    const DependencyNode* node = &analysis.roots.front();
    std::size_t depth = 0;
    while (true) {
        const std::string& id = ids.at(node->name);
        const auto expected = reference.node(id, path, depth, 1);
        expect_same(*node, *expected);
        path.insert(id);
        const DependencyNode* next = nullptr;
        for (const auto& child : node->children()) {
            if (child.has_children() && (next == nullptr || number(child) > number(*next))) next = &child;
        }
        if (next == nullptr && !node->children().empty()) next = &node->children().front();
        if (next == nullptr) break;
        node = next;
        ++depth;
    }
    EXPECT_EQ(depth, 128u);
}

}  // namespace
