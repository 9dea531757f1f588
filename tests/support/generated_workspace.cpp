/*
 * Builds a deterministic fake Cargo workspace and renders it as the JSON of `cargo metadata`.
 * generate_workspace names packages p0, p1, … in layer order. It makes the last `members` of them
 * path members and the rest registry packages. Then it draws dependency edges from a fixed-seed
 * generator. cargo_metadata_json reads that result only, turning each package into a `packages`
 * entry and a `resolve.nodes` entry.
 */
#include "support/generated_workspace.h"

#include <algorithm>
#include <random>
#include <unordered_map>

namespace {

constexpr const char* crates_io = "registry+https://github.com/rust-lang/crates.io-index";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The null kind marks an ordinary dependency with no platform target.
std::string dependency_json(const std::string& id, const std::string& name) {
    return "{\"name\":" + quoted(name) + ",\"pkg\":" + quoted(id) + ",\"dep_kinds\":[{\"kind\":null,\"target\":null}]}";
}

// Joins the written items with commas; an empty vector gives "[]". Nothing is escaped, and the
// generated names and ids contain no quote or backslash.
template <class Item, class Write>
std::string json_list(const std::vector<Item>& items, Write write) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ",";
        text += write(items[i]);
    }
    return text + "]";
}

}  // namespace

GeneratedWorkspace generate_workspace(const WorkspaceShape& shape) {
    GeneratedWorkspace workspace;
    const std::size_t total = shape.layers * shape.packages_per_layer;
    // Members are capped at the total; with 600 packages and 100 members, p500 to p599 are
    // members, and with members ≥ total every package is one.
    const std::size_t first_member = total - std::min(shape.members, total);
    for (std::size_t number = 0; number < total; ++number) {
        GeneratedPackage package;
        package.name = std::string("p").append(std::to_string(number));
        if (number >= first_member) {
            package.version = "0.1.0";
            package.id = "path+file:///work/workspace/" + package.name + "#0.1.0";
            workspace.members.push_back(package.id);
        } else {
            package.version = "1." + std::to_string(number % 7) + ".0";
            package.id = std::string(crates_io) + "#" + package.name + "@" + package.version;
            package.source = crates_io;
        }
        workspace.packages.push_back(std::move(package));
    }

    // A fixed generator, reduced by hand, so every platform makes the same graph.
    std::mt19937 random(20240611);
    // The lowest layer (numbers below packages_per_layer) gets no forward dependencies, only the
    // back edges added below.
    for (std::size_t number = shape.packages_per_layer; number < total; ++number) {
        // Start of this package's layer: with 20 per layer, p47 gives 40, so its first dependency
        // comes from 20–39 and the rest from 0–39.
        const std::size_t lower = number / shape.packages_per_layer * shape.packages_per_layer;
        // Capped at the number of lower packages, so the loop always finds enough distinct ids and
        // ends.
        const std::size_t wanted = std::min(shape.dependencies_per_package, lower);
        auto& dependencies = workspace.packages[number].dependencies;
        while (dependencies.size() < wanted) {
            // The first one from the layer right below, so every layer is as deep as its number.
            const std::size_t below = lower - shape.packages_per_layer;
            const std::size_t dependency =
                dependencies.empty() ? below + random() % shape.packages_per_layer : random() % lower;
            const std::string& id = workspace.packages[dependency].id;
            if (std::ranges::find(dependencies, id) == dependencies.end()) dependencies.push_back(id);
        }
    }
    // Back edges exist only if there are members, and at most packages_per_layer of them, so they
    // start from lowest-layer packages only; the range at 92 is then never empty.
    const std::size_t back_edges = first_member < total ? std::min(shape.back_edges, shape.packages_per_layer) : 0;
    for (std::size_t edge = 0; edge < back_edges; ++edge) {
        const std::size_t target = first_member + random() % (total - first_member);
        workspace.packages[edge].dependencies.push_back(workspace.packages[target].id);
    }
    return workspace;
}

// The id-to-name map lets each `deps` entry carry its dependency's name. at() cannot miss, since
// every dependency id was taken from a package.
std::string cargo_metadata_json(const GeneratedWorkspace& workspace) {
    std::unordered_map<std::string, std::string> names;
    for (const GeneratedPackage& package : workspace.packages) names.emplace(package.id, package.name);
    // Package-level dependency lists stay empty; the graph lives only in the resolve nodes.
    const std::string packages = json_list(workspace.packages, [](const GeneratedPackage& package) {
        return "{\"name\":" + quoted(package.name) + ",\"version\":" + quoted(package.version) +
               ",\"id\":" + quoted(package.id) + ",\"source\":" + (package.source ? quoted(*package.source) : "null") +
               ",\"dependencies\":[],\"targets\":[],\"features\":{}}";
    });
    const std::string nodes = json_list(workspace.packages, [&](const GeneratedPackage& package) {
        return "{\"id\":" + quoted(package.id) + ",\"dependencies\":" + json_list(package.dependencies, quoted) +
               ",\"deps\":" +
               json_list(package.dependencies,
                         [&](const std::string& id) { return dependency_json(id, names.at(id)); }) +
               ",\"features\":[]}";
    });
    // Default members are the same list as the members.
    return "{\"packages\":" + packages + ",\"workspace_members\":" + json_list(workspace.members, quoted) +
           ",\"workspace_default_members\":" + json_list(workspace.members, quoted) +
           ",\"resolve\":{\"nodes\":" + nodes +
           ",\"root\":null},\"target_directory\":\"/work/workspace/target\",\"version\":1,"
           "\"workspace_root\":\"/work/workspace\",\"metadata\":null}";
}
