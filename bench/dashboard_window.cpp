/*
 * Finds the program's window in the X window tree by its _NET_WM_PID and the title Tolvane, then
 * waits until the window is viewable and the Rust Information card shows text. watch_start polls
 * both conditions through when, once a millisecond, against a single deadline a minute after the
 * caller's start, so the second wait gets only the time the first left. Drawn text is judged from
 * a fixed 270 by 20 pixel grab of the window that must hold enough near-white pixels. open_display
 * comes first, because its handler keeps failed requests on vanishing windows from ending the
 * program.
 */
#include "dashboard_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>
#include <thread>

namespace bench {
namespace {

// Where the Rust Information card shows rustc's version, in the window.
constexpr int kValueX = 330;
// The rectangle spans x 330 to 599 and y 325 to 344, 5,400 pixels in all.
constexpr int kValueY = 325;
constexpr int kValueWidth = 270;
constexpr int kValueHeight = 20;
// Text is drawn near white; the panels and the card's stripes are dark.
constexpr unsigned kTextBrightness = 0xA0;
// At least 30 of those 5,400 pixels must be bright before the card counts as showing the version.
constexpr int kTextPixels = 30;
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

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
    // Xlib returns 32-bit-format property data as an array of long, so the single item is read as
    // a long; any other count yields -1, which matches no pid.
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
    // The loop stops at the first match; depth 2 from the root reaches its children, grandchildren
    // and great-grandchildren.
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

bool is_mapped(Display* display, Window window) {
    XWindowAttributes attributes;
    // IsViewable holds only when the window and all of its ancestors are mapped.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool shows_version(Display* display, Window window) {
    // A window too small for the rectangle makes the request fail; the error is ignored, and no
    // image counts as not yet.
    XImage* image = XGetImage(display, window, kValueX, kValueY, kValueWidth, kValueHeight, AllPlanes, ZPixmap);
    if (!image) return false;
    int text = 0;
    for (int y = 0; y < kValueHeight; ++y) {
        for (int x = 0; x < kValueWidth; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Red, green and blue are read from bits 16 to 23, 8 to 15 and 0 to 7, the
            // 8-bit-per-channel layout of a 24-bit TrueColor visual.
            const unsigned red = (pixel >> 16) & 0xFF;
            const unsigned green = (pixel >> 8) & 0xFF;
            const unsigned blue = pixel & 0xFF;
            if (red >= kTextBrightness && green >= kTextBrightness && blue >= kTextBrightness) ++text;
        }
    }
    XDestroyImage(image);
    return text >= kTextPixels;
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

}  // namespace

Display* open_display() {
    Display* display = XOpenDisplay(nullptr);
    if (display) XSetErrorHandler(ignore_error);
    return display;
}

std::string_view WatchedStart::missing() const {
    if (!mapped) return "no window";
    if (!with_data) return "the Dashboard never showed rustc's version";
    return {};
}

WatchedStart watch_start(Display* display, pid_t pid, Clock::time_point start) {
    WatchedStart watched;
    watched.mapped = when(start, [&] {
        // The window is searched for only until it is first found and is kept after that; later
        // polls check only its map state.
        if (!watched.window) watched.window = find_window(display, DefaultRootWindow(display), pid, 2);
        return watched.window && is_mapped(display, *watched.window);
    });
    if (watched.mapped) watched.with_data = when(start, [&] { return shows_version(display, *watched.window); });
    return watched;
}

}  // namespace bench
