#pragma once

// Generated `cargo metadata` output of a layered workspace: the packages of each layer depend on one
// package of the layer below and on others of any lower layer, the top packages are the workspace
// members, and packages of the lowest layer depend back on members (as dev-dependencies do), which
// makes cycles and paths as long as the depth limit.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct WorkspaceShape {
    std::size_t layers = 30;
    std::size_t packages_per_layer = 20;
    std::size_t dependencies_per_package = 8;
    std::size_t members = 100;
    // How many packages of the lowest layer depend back on a member.
    std::size_t back_edges = 20;
};

struct GeneratedPackage {
    std::string id;
    std::string name;
    std::string version;
    // Absent for members.
    std::optional<std::string> source;
    std::vector<std::string> dependencies;
};

struct GeneratedWorkspace {
    std::vector<GeneratedPackage> packages;
    std::vector<std::string> members;
};

// The same shape always gives the same workspace.
GeneratedWorkspace generate_workspace(const WorkspaceShape& shape);

// The document `cargo metadata --format-version 1` would print for it (root null).
std::string cargo_metadata_json(const GeneratedWorkspace& workspace);
