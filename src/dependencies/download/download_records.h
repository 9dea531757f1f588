#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The report of a dependency download run.
struct DownloadSummary {
    std::vector<std::string> failed;
    std::vector<std::string> downloaded;
    std::vector<std::string> already_present;
    std::vector<std::string> skipped;
    std::size_t downloaded_count = 0;
    std::size_t already_present_count = 0;
    std::size_t skipped_count = 0;
};

// One progress record of a dependency download.
struct DownloadProgress {
    std::optional<std::uint64_t> content_length;
    std::string label;
    std::string stage;
    std::size_t total = 0;
    std::size_t index = 0;
    std::uint64_t bytes = 0;
};
