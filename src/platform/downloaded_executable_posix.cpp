#include "platform/downloaded_executable.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && folder[0] == '/' ? folder : "/tmp";
}

}  // namespace

Result<DownloadedExecutable> DownloadedExecutable::create(const std::string& file_name) {
    std::string folder = temporary_folder() + "/tolvane-XXXXXX";
    if (!mkdtemp(folder.data())) return std::unexpected(std::string(std::strerror(errno)));
    std::string path = folder + "/" + file_name;
    auto file = OutputFile::create_new(path);
    if (!file) {
        rmdir(folder.c_str());
        return std::unexpected(file.error());
    }
    return DownloadedExecutable(std::move(folder), std::move(path), std::move(*file));
}

DownloadedExecutable::DownloadedExecutable(std::string folder, std::string path, OutputFile file)
    : folder_(std::move(folder)), path_(std::move(path)), file_(std::move(file)) {}

DownloadedExecutable::DownloadedExecutable(DownloadedExecutable&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), path_(std::exchange(other.path_, {})), file_(std::move(other.file_)) {
    other.file_.reset();
}

DownloadedExecutable::~DownloadedExecutable() {
    file_.reset();
    if (!path_.empty()) unlink(path_.c_str());
    if (!folder_.empty()) rmdir(folder_.c_str());
}

Result<void> DownloadedExecutable::write(std::string_view data) { return file_->write(data); }

Result<void> DownloadedExecutable::finish() {
    if (auto executable = file_->make_executable(); !executable) return executable;
    auto closed = file_->close();
    file_.reset();
    return closed;
}
