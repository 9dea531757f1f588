#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/plain_file.h"

// A downloaded program that is verified and then run. On POSIX it lives in a fresh private folder
// (mode 0700) inside the temporary folder and is created exclusively without following links, so
// nobody else can swap it between verification and start. On Windows it keeps its name in the user's own
// temporary folder, replacing a file left there earlier. Released: the file and its folder are removed.
class DownloadedExecutable {
public:
    static Result<DownloadedExecutable> create(const std::string& file_name);

    DownloadedExecutable(DownloadedExecutable&& other) noexcept;
    DownloadedExecutable& operator=(DownloadedExecutable&& other) = delete;
    DownloadedExecutable(const DownloadedExecutable&) = delete;
    ~DownloadedExecutable();

    const std::string& path() const { return path_; }
    Result<void> write(std::string_view data);
    // Closes the file and makes it executable.
    Result<void> finish();

private:
    DownloadedExecutable(std::string folder, std::string path, OutputFile file);

    std::string folder_;  // empty on Windows
    std::string path_;
    std::optional<OutputFile> file_;
};
