#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "dependencies/download/download_records.h"

// One element of Cargo.lock's package list. An element that is not a table has empty values and no source.
struct LockEntry {
    LockPackage package;
    // Present only when the element's "source" is a string.
    std::optional<std::string> source;
};

// The package list of a Cargo.lock text, in file order.
Result<std::vector<LockEntry>> parse_cargo_lock(std::string_view text);

// The project's Cargo.lock, read as UTF-8 and parsed.
Result<std::vector<LockEntry>> read_cargo_lock(const std::filesystem::path& lock_file);
