#include "dependencies/cargo_metadata.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "common/library_error_text.h"

struct CargoMetadata::Document {
    nlohmann::json value;
};

CargoMetadata::CargoMetadata(std::unique_ptr<Document> document) : document_(std::move(document)) {}
CargoMetadata::CargoMetadata(CargoMetadata&& other) noexcept = default;
CargoMetadata& CargoMetadata::operator=(CargoMetadata&& other) noexcept = default;
CargoMetadata::~CargoMetadata() = default;

Result<CargoMetadata> parse_cargo_metadata(std::string_view text) {
    try {
        return CargoMetadata(std::make_unique<CargoMetadata::Document>(nlohmann::json::parse(text)));
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected("Could not parse Cargo Metadata JSON: " + library_error_text(error));
    }
}

namespace {

using nlohmann::json;

// A key of an object; nothing in a value of any other kind.
const json* member(const json& value, const char* key) {
    if (!value.is_object()) return nullptr;
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

const std::string* text_member(const json& value, const char* key) {
    const json* found = member(value, key);
    return found != nullptr && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

std::string text_or_unknown(const json& package, const char* key) {
    const std::string* text = text_member(package, key);
    return text != nullptr ? *text : "unknown";
}

PackageInfo package_info(const json& package) {
    const std::string* source = text_member(package, "source");
    return PackageInfo{
        .name = text_or_unknown(package, "name"),
        .version = text_or_unknown(package, "version"),
        .source = source != nullptr ? std::optional<std::string>(*source) : std::nullopt,
    };
}

// Each id replaces an earlier entry with the same id but keeps that entry's number.
Result<void> read_packages(const json& packages, DependencyGraph& graph) {
    for (const json& package : packages) {
        const std::string* id = text_member(package, "id");
        if (id == nullptr) return std::unexpected("A package is missing its package ID.");
        const auto [number, added] =
            graph.package_numbers.try_emplace(*id, static_cast<std::uint32_t>(graph.packages.size()));
        if (added) {
            graph.packages.push_back(package_info(package));
        } else {
            graph.packages[number->second] = package_info(package);
        }
    }
    return {};
}

// Dependencies outside the package list can never form a node, so they are dropped here.
std::vector<std::uint32_t> dependency_numbers(const json& node, const DependencyGraph& graph) {
    std::vector<std::uint32_t> numbers;
    const json* deps = member(node, "deps");
    if (deps == nullptr || !deps->is_array()) return numbers;
    for (const json& dep : *deps) {
        const std::string* id = text_member(dep, "pkg");
        if (id == nullptr) continue;
        const auto number = graph.package_numbers.find(*id);
        if (number != graph.package_numbers.end()) numbers.push_back(number->second);
    }
    return numbers;
}

void read_nodes(const json& nodes, DependencyGraph& graph) {
    graph.dependencies.resize(graph.packages.size());
    for (const json& node : nodes) {
        const std::string* id = text_member(node, "id");
        if (id == nullptr) continue;
        const auto number = graph.package_numbers.find(*id);
        if (number != graph.package_numbers.end()) graph.dependencies[number->second] = dependency_numbers(node, graph);
    }
}

std::vector<const std::string*> root_ids(const json& resolve, const json& members) {
    if (const std::string* root = text_member(resolve, "root")) return {root};
    std::vector<const std::string*> ids;
    for (const json& member : members) {
        if (member.is_string()) ids.push_back(&member.get_ref<const std::string&>());
    }
    return ids;
}

}  // namespace

Result<DependencyAnalysis> build_dependency_tree(const CargoMetadata& metadata) {
    const json& value = metadata.document_->value;
    const json* packages = member(value, "packages");
    if (packages == nullptr || !packages->is_array()) {
        return std::unexpected("Cargo Metadata does not contain a packages list.");
    }
    auto graph = std::make_shared<DependencyGraph>();
    if (auto read = read_packages(*packages, *graph); !read) return std::unexpected(std::move(read.error()));

    const json* resolve = member(value, "resolve");
    if (resolve == nullptr || resolve->is_null()) {
        return std::unexpected("Cargo did not return a resolved dependency graph. Check Cargo.lock and the workspace.");
    }
    const json* nodes = member(*resolve, "nodes");
    if (nodes == nullptr || !nodes->is_array()) {
        return std::unexpected("Cargo Metadata does not contain resolved dependency nodes.");
    }
    read_nodes(*nodes, *graph);

    const json* members = member(value, "workspace_members");
    if (members == nullptr || !members->is_array()) {
        return std::unexpected("Cargo Metadata does not contain workspace members.");
    }
    const auto roots = root_ids(*resolve, *members);
    if (roots.empty()) return std::unexpected("No root package or workspace members were found.");

    DependencyAnalysis analysis{.roots = {}, .package_count = graph->packages.size()};
    const std::shared_ptr<const DependencyGraph> shared = std::move(graph);
    for (const std::string* id : roots) {
        const auto number = shared->package_numbers.find(*id);
        if (number == shared->package_numbers.end()) continue;
        if (auto node = build_dependency_node(shared, number->second, nullptr, 0)) {
            analysis.roots.push_back(std::move(*node));
        }
    }
    return analysis;
}
