#include "support/tool_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("FakeTools: " + what + ": " + std::strerror(errno));
}

// Closes on release, so a failed copy leaks nothing.
struct FileDescriptor {
    int value;
    ~FileDescriptor() {
        if (value >= 0) ::close(value);
    }
};

}  // namespace

// O_APPEND moves to the end and writes in one step.
bool append_to_file(const std::filesystem::path& path, std::string_view bytes) {
    const FileDescriptor file{::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
    if (file.value < 0) return false;
    return ::write(file.value, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::vector<std::string> own_arguments(int argc, char** argv) { return {argv, argv + argc}; }

void use_binary_standard_streams() {}

std::filesystem::path own_executable_path() { return std::filesystem::read_symlink("/proc/self/exe"); }

// Both ends are close-on-exec: a child started by another thread meanwhile must not keep the copy
// open for writing, or running the copy fails with "text file busy" for as long as that child lives.
void copy_executable(const std::filesystem::path& from, const std::filesystem::path& to) {
    const FileDescriptor source{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (source.value < 0) fail("cannot read " + from.string());
    FileDescriptor target{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755)};
    if (target.value < 0) fail("cannot create " + to.string());
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(source.value, buffer, sizeof buffer)) > 0) {
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(target.value, buffer + done, count - done);
            if (written < 0) fail("cannot write " + to.string());
            done += written;
        }
    }
    if (count < 0) fail("cannot read " + from.string());
    if (::close(std::exchange(target.value, -1)) != 0) fail("cannot write " + to.string());
}
