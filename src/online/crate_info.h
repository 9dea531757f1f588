/*
 * Holds the fields the catalog keeps from one crates.io search result.
 */
#pragma once

#include <cstdint>
#include <string>

// One crates.io search result.
struct CrateInfo {
    std::string name;
    std::string version;
    std::string description;
    std::string repository;
    std::string documentation;
    std::uint64_t downloads = 0;
};
