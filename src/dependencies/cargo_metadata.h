#pragma once

// The resolved dependency graph that `cargo metadata` reports, and the trees built from it.

#include <memory>
#include <string_view>

#include "common/result.h"
#include "dependencies/dependency_analysis.h"

// One parsed `cargo metadata` document; the JSON value itself stays inside the reader.
class CargoMetadata {
public:
    CargoMetadata(CargoMetadata&& other) noexcept;
    CargoMetadata& operator=(CargoMetadata&& other) noexcept;
    ~CargoMetadata();

    struct Document;

private:
    friend Result<CargoMetadata> parse_cargo_metadata(std::string_view text);
    friend Result<DependencyAnalysis> build_dependency_tree(const CargoMetadata& metadata);
    explicit CargoMetadata(std::unique_ptr<Document> document);
    std::unique_ptr<Document> document_;
};

// Exactly one JSON document, white space around it allowed.
Result<CargoMetadata> parse_cargo_metadata(std::string_view text);

// One tree per root package: the resolve's "root" when it names one, else each workspace member.
Result<DependencyAnalysis> build_dependency_tree(const CargoMetadata& metadata);
