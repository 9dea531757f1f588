// One start of a Tolvane program on the X display, as bench/startup.sh runs it: starts the program
// and prints, on one line, the milliseconds from the start to its window being mapped and to the first
// frame showing the Dashboard's data (rustc's version drawn in the Rust Information card of a window of
// the default 1024 x 768), then its resident memory in MiB 3 s later; then closes the window politely.
//   build/bench/startup_probe PROGRAM

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Where the Rust Information card shows rustc's version, in the window.
constexpr int kValueX = 330;
constexpr int kValueY = 325;
constexpr int kValueWidth = 270;
constexpr int kValueHeight = 20;
// Text is drawn near white; the panels and the card's stripes are dark.
constexpr unsigned kTextBrightness = 0xA0;
constexpr int kTextPixels = 30;
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

// Windows go away or change while they are looked at; such errors only mean "not this one".
int ignore_error(Display*, XErrorEvent*) { return 0; }

std::optional<long> window_pid(Display* display, Window window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data) !=
            Success ||
        !data) {
        return std::nullopt;
    }
    const long pid = count == 1 ? *reinterpret_cast<long*>(data) : -1;
    XFree(data);
    return pid;
}

bool titled_tolvane(Display* display, Window window) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return false;
    const bool tolvane = std::strcmp(name, "Tolvane") == 0;
    XFree(name);
    return tolvane;
}

// The program's window, under the root or under a window manager's frame.
std::optional<Window> find_window(Display* display, Window parent, pid_t pid, int depth) {
    Window root = 0;
    Window grandparent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (window_pid(display, children[i]) == pid && titled_tolvane(display, children[i])) {
            found = children[i];
        } else if (depth > 0) {
            found = find_window(display, children[i], pid, depth - 1);
        }
    }
    if (children) XFree(children);
    return found;
}

bool mapped(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool shows_version(Display* display, Window window) {
    XImage* image = XGetImage(display, window, kValueX, kValueY, kValueWidth, kValueHeight, AllPlanes, ZPixmap);
    if (!image) return false;
    int text = 0;
    for (int y = 0; y < kValueHeight; ++y) {
        for (int x = 0; x < kValueWidth; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned red = (pixel >> 16) & 0xFF;
            const unsigned green = (pixel >> 8) & 0xFF;
            const unsigned blue = pixel & 0xFF;
            if (red >= kTextBrightness && green >= kTextBrightness && blue >= kTextBrightness) ++text;
        }
    }
    XDestroyImage(image);
    return text >= kTextPixels;
}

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

// Polls `condition` every millisecond; the time it first held, or nothing after the give-up time.
template <class Condition>
std::optional<Clock::time_point> when(Clock::time_point start, Condition condition) {
    while (Clock::now() - start < kGiveUpAfter) {
        if (condition()) return Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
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
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_error);
    const Window root = DefaultRootWindow(display);

    pid_t pid = 0;
    char* program_argv[] = {argv[1], nullptr};
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, program_argv, environ) != 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", argv[1]);
        return 1;
    }
    std::optional<Window> window;
    const auto shown = when(start, [&] {
        if (!window) window = find_window(display, root, pid, 2);
        return window && mapped(display, *window);
    });
    const auto with_data = shown ? when(start, [&] { return shows_version(display, *window); }) : std::nullopt;
    int status = 0;
    if (!with_data) {
        std::fprintf(stderr, "startup_probe: %s\n", shown ? "the Dashboard never showed rustc's version" : "no window");
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double resident = resident_mib(pid);
    close_window(display, *window);
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    std::printf("%.1f %.1f %.1f\n", milliseconds(start, *shown), milliseconds(start, *with_data), resident);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
