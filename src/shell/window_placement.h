#pragma once

// Where the window opens: a saved position is kept only while the window can still be grabbed there.

#include <optional>
#include <span>

namespace shell {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The client area's size and the height of the frame above it (0 for none).
struct WindowFrame {
    int width = 0;
    int height = 0;
    int title_bar_height = 0;
};

// `saved` is the client area's top-left corner as it was saved. `work_areas` are the monitors'
// work areas, the primary monitor's first. The saved position stands when at least 100 pixels (or
// the whole width of a narrower window) and half the height of the title bar lie on one work area;
// otherwise the window is centred on the primary work area. Without a saved position, or with no
// monitor, the system places the window (none is returned).
std::optional<ScreenPoint> window_position(std::optional<ScreenPoint> saved, const WindowFrame& frame,
                                           std::span<const ScreenRect> work_areas);

}  // namespace shell
