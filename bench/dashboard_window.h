#pragma once

// The program's window on the X display as the benchmarks that run the real program watch it: when it
// is mapped and when it first shows the Dashboard's data.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string_view>

namespace bench {

using Clock = std::chrono::steady_clock;

// The display named by DISPLAY. Errors of X requests are ignored: windows go away or change while they
// are looked at, and such errors only mean "not this one".
Display* open_display();

struct WatchedStart {
    std::optional<Window> window;
    std::optional<Clock::time_point> mapped;
    // The first frame showing rustc's version in the Rust Information card of a window of the default
    // 1024 x 768.
    std::optional<Clock::time_point> with_data;

    // What never came, for a message; empty when everything did.
    std::string_view missing() const;
};

// Watches the window titled "Tolvane" of the process `pid` until it shows the Dashboard's data, giving
// up a minute after `start`; what is missing at the end never came.
WatchedStart watch_start(Display* display, pid_t pid, Clock::time_point start);

}  // namespace bench
