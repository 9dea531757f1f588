// Waits until the window of a running Tolvane program has drawn its first frame showing the Dashboard's
// data, so that bench/idle_cpu.sh measures idleness rather than start-up, and prints the window's id;
// fails after a minute without.
//   build/bench/await_dashboard_data PID

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dashboard_window.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: await_dashboard_data PID\n");
        return 2;
    }
    Display* display = bench::open_display();
    if (!display) {
        std::fprintf(stderr, "await_dashboard_data: no X display\n");
        return 1;
    }
    const pid_t pid = static_cast<pid_t>(std::atol(argv[1]));
    const bench::WatchedStart watched = bench::watch_start(display, pid, bench::Clock::now());
    XCloseDisplay(display);
    if (watched.with_data) {
        std::printf("%lu\n", static_cast<unsigned long>(*watched.window));
        return 0;
    }
    std::fprintf(stderr, "await_dashboard_data: %s\n", std::string(watched.missing()).c_str());
    return 1;
}
