// One start of a Tolvane program on the X display, as bench/startup.sh runs it: starts the program
// and prints, on one line, the milliseconds from the start to its window being mapped and to the first
// frame showing the Dashboard's data, then its resident memory in MiB 3 s later; then closes the window
// politely.
//   build/bench/startup_probe PROGRAM

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "dashboard_window.h"

extern char** environ;

namespace {

using bench::Clock;

double resident_mib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1.0;
}

void close_window(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

double milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM\n");
        return 2;
    }
    Display* display = bench::open_display();
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }

    pid_t pid = 0;
    char* program_argv[] = {argv[1], nullptr};
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, program_argv, environ) != 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", argv[1]);
        return 1;
    }
    const bench::WatchedStart watched = bench::watch_start(display, pid, start);
    int status = 0;
    if (!watched.with_data) {
        std::fprintf(stderr, "startup_probe: %s\n", std::string(watched.missing()).c_str());
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double resident = resident_mib(pid);
    close_window(display, *watched.window);
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    std::printf("%.1f %.1f %.1f\n", milliseconds(start, *watched.mapped), milliseconds(start, *watched.with_data),
                resident);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
