/*
 * Wraps POSIX file descriptors as move-only input and output files whose operations return a
 * Result carrying the system's error text on failure. InputFile records the file's size when it
 * opens and reads one call's worth at a time. OutputFile creates or truncates a file, writes all
 * of what it is given, can set its mode, and has an explicit close that reports a failing close. A
 * moved-from object holds -1, which the destructors skip.
 */
#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The default argument reads errno at the call; a caller that makes another system call first
// passes the value it saved.
std::string os_error(int error = errno) { return std::strerror(error); }

}  // namespace

Result<InputFile> InputFile::open(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::unexpected(os_error());
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        // close may change errno, so the error from fstat is kept before it.
        const int error = errno;
        close(descriptor);
        return std::unexpected(os_error(error));
    }
    // The size is taken once, at open; later growth of the file is not seen here.
    return InputFile(descriptor, static_cast<std::uint64_t>(status.st_size));
}

InputFile::InputFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

InputFile::InputFile(InputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_) {}

InputFile::~InputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

Result<std::size_t> InputFile::read(std::span<char> buffer) {
    while (true) {
        const ssize_t count = ::read(descriptor_, buffer.data(), buffer.size());
        // A count of 0 is the end of the file; a count shorter than the buffer is not an error.
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return std::unexpected(os_error());
    }
}

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link, instead of
    // writing through it; the 0666 mode is narrowed by the umask.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return std::unexpected(os_error());
    return OutputFile(descriptor);
}

Result<OutputFile> OutputFile::create_new(const std::filesystem::path& path) {
    // O_EXCL fails when anything already exists at the path, a link included.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return std::unexpected(os_error());
    return OutputFile(descriptor);
}

OutputFile::OutputFile(int descriptor) : descriptor_(descriptor) {}

OutputFile::OutputFile(OutputFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

OutputFile::~OutputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

Result<void> OutputFile::write(std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(descriptor_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(os_error());
        }
        // A short write only advances the view: of 10 bytes with 4 written, the remaining 6 go in
        // the next pass.
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<void> OutputFile::make_executable() {
    // 0700 replaces every permission bit, leaving read, write and run to the owner only.
    if (fchmod(descriptor_, 0700) != 0) return std::unexpected(os_error());
    return {};
}

Result<void> OutputFile::close() {
    // The descriptor is set to -1 before the close, so the destructor never closes it a second
    // time, even when this close fails.
    if (::close(std::exchange(descriptor_, -1)) != 0) return std::unexpected(os_error());
    return {};
}
