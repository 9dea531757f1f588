#include "support/output_lending.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace {

// The holder's socket, next to the tools.
std::optional<sockaddr_un> socket_address(const std::filesystem::path& folder, const std::string& holder) {
    const std::string path = (folder / (holder + ".socket")).string();
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

}  // namespace

// The socket stays open for the rest of the holder's life: what is sent to it waits there, unread.
bool accept_lent_outputs(const std::filesystem::path& folder, const std::string& self) {
    const auto address = socket_address(folder, self);
    if (!address) return false;
    const int socket_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return socket_fd >= 0 && bind(socket_fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
}

// Descriptors sent with SCM_RIGHTS stay open while they wait in the holder's socket, read or not.
bool lend_outputs(const std::filesystem::path& folder, const std::string& holder) {
    auto address = socket_address(folder, holder);
    if (!address) return false;
    const int socket_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return false;
    const int lent[] = {STDOUT_FILENO, STDERR_FILENO};
    char byte = 0;
    iovec data{.iov_base = &byte, .iov_len = 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof lent)] = {};
    msghdr message{};
    message.msg_name = &*address;
    message.msg_namelen = sizeof *address;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof lent);
    std::memcpy(CMSG_DATA(header), lent, sizeof lent);
    const bool sent = sendmsg(socket_fd, &message, 0) == 1;
    close(socket_fd);
    return sent;
}
