#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/utf8_path.h"

// A fresh empty folder under the system's temporary folder, removed with its contents when destroyed.
class TempFolder {
public:
    // The prefix is UTF-8.
    explicit TempFolder(const std::string& prefix = "tolvane-test") {
        std::random_device entropy;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path() / path_from_utf8(prefix + "-" + std::to_string(entropy()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) path_ = std::filesystem::canonical(candidate);
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
