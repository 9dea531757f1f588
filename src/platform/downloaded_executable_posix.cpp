#include "platform/downloaded_executable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

std::string os_error() { return std::strerror(errno); }

std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && folder[0] == '/' ? folder : "/tmp";
}

}  // namespace

Result<DownloadedExecutable> DownloadedExecutable::create(const std::string& file_name) {
    std::string folder = temporary_folder() + "/tolvane-XXXXXX";
    if (!mkdtemp(folder.data())) return std::unexpected(os_error());
    std::string path = folder + "/" + file_name;
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        std::string error = os_error();
        rmdir(folder.c_str());
        return std::unexpected(std::move(error));
    }
    return DownloadedExecutable(std::move(folder), std::move(path), descriptor);
}

DownloadedExecutable::DownloadedExecutable(std::string folder, std::string path, int descriptor)
    : folder_(std::move(folder)), path_(std::move(path)), descriptor_(descriptor) {}

DownloadedExecutable::DownloadedExecutable(DownloadedExecutable&& other) noexcept
    : folder_(std::move(other.folder_)),
      path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)) {
    other.folder_.clear();
    other.path_.clear();
}

DownloadedExecutable::~DownloadedExecutable() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!path_.empty()) unlink(path_.c_str());
    if (!folder_.empty()) rmdir(folder_.c_str());
}

Result<void> DownloadedExecutable::write(std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(descriptor_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(os_error());
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<void> DownloadedExecutable::finish() {
    if (fchmod(descriptor_, 0700) != 0) return std::unexpected(os_error());
    const int descriptor = std::exchange(descriptor_, -1);
    if (close(descriptor) != 0) return std::unexpected(os_error());
    return {};
}
