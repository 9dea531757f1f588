#include "platform/interruptible_pipe_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/unique_fd_posix.h"

// A descriptor that another thread is blocked writing on cannot be closed soundly, so writes never
// block: the pipe is non-blocking and a full one is polled together with a wake-up pipe, which
// `interrupt` makes readable for good.
struct InterruptiblePipeWriter::State {
    UniqueFd pipe;
    UniqueFd wake_read;
    UniqueFd wake_write;
};

namespace {

std::unexpected<std::string> os_error(int error) { return std::unexpected(std::string(std::strerror(error))); }

}  // namespace

InterruptiblePipeWriter::InterruptiblePipeWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

InterruptiblePipeWriter::InterruptiblePipeWriter(InterruptiblePipeWriter&& other) noexcept = default;

InterruptiblePipeWriter& InterruptiblePipeWriter::operator=(InterruptiblePipeWriter&& other) noexcept = default;

InterruptiblePipeWriter::~InterruptiblePipeWriter() = default;

Result<InterruptiblePipeWriter> InterruptiblePipeWriter::open(PipeWriter pipe) {
    UniqueFd fd(static_cast<int>(pipe.release()));
    // The flag belongs to the parent's end alone: the child has the other end.
    const int flags = fcntl(fd.get(), F_GETFL);
    if (flags < 0 || fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0) return os_error(errno);
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return os_error(errno);
    return InterruptiblePipeWriter(std::make_unique<State>(std::move(fd), UniqueFd(wake[0]), UniqueFd(wake[1])));
}

Result<void> InterruptiblePipeWriter::write_all(std::string_view data) {
    while (!data.empty()) {
        const ssize_t count = ::write(state_->pipe.get(), data.data(), data.size());
        if (count >= 0) {
            data.remove_prefix(static_cast<std::size_t>(count));
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return os_error(errno);
        // Room, a reader gone (the next write reports it) or the interruption, whichever comes first.
        pollfd polled[] = {{state_->pipe.get(), POLLOUT, 0}, {state_->wake_read.get(), POLLIN, 0}};
        if (poll(polled, 2, -1) < 0 && errno != EINTR) return os_error(errno);
        if (polled[1].revents != 0) return std::unexpected(std::string(kInterruptedText));
    }
    return {};
}

void InterruptiblePipeWriter::interrupt() {
    const char byte = 0;
    // A full wake-up pipe is readable already, so a failed write changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(state_->wake_write.get(), &byte, 1);
}
