#include "platform/downloaded_executable.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/utf8_path.h"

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
    auto file = OutputFile::create_new(path_from_utf8(path));
    if (!file) {
        rmdir(folder.c_str());
        return std::unexpected(file.error());
    }
    return DownloadedExecutable(std::move(folder), std::move(path), std::move(*file));
}

DownloadedExecutable::~DownloadedExecutable() {
    file_.reset();
    if (!path_.empty()) unlink(path_.c_str());
    if (!folder_.empty()) rmdir(folder_.c_str());
}
