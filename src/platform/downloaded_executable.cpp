#include "platform/downloaded_executable.h"

#include <utility>

DownloadedExecutable::DownloadedExecutable(std::string folder, std::string path, OutputFile file)
    : folder_(std::move(folder)), path_(std::move(path)), file_(std::move(file)) {}

DownloadedExecutable::DownloadedExecutable(DownloadedExecutable&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), path_(std::exchange(other.path_, {})), file_(std::move(other.file_)) {
    other.file_.reset();
}

Result<void> DownloadedExecutable::write(std::string_view data) { return file_->write(data); }

Result<void> DownloadedExecutable::finish() {
    if (auto executable = file_->make_executable(); !executable) return executable;
    auto closed = file_->close();
    file_.reset();
    return closed;
}
