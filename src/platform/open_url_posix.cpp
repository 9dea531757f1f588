#include "platform/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "common/threads.h"

extern char** environ;

void open_in_browser(const std::string& address) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        std::fprintf(stderr, "Could not open %s: %s\n", address.c_str(), std::strerror(error));
        return;
    }
    // Reap the opener so it leaves no zombie behind.
    spawn_detached([pid] { waitpid(pid, nullptr, 0); });
}
