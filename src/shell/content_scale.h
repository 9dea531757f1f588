#pragma once

// The display's pixels per point, as the window system gives it (per monitor on Windows, Xft.dpi on
// X11), and what follows it when a window moves to a monitor of another scale.

#include "shell/window_shell.h"

struct GLFWwindow;

namespace shell {

// The primary monitor's content scale, where a new window opens; 1 without a monitor.
float primary_monitor_scale();

// Follows the window's content scale from its creation on: the window keeps its size in points and
// its minimum, and the toolkit's fonts, style and windows are made for the new scale. Needs the
// renderer, for the fonts' texture.
class ContentScale {
public:
    ContentScale(GLFWwindow* window, Size min_points);
    ~ContentScale();
    ContentScale(const ContentScale&) = delete;
    ContentScale& operator=(const ContentScale&) = delete;

    // Between frames: whether the scale changed since the fonts were built, everything having
    // followed it then.
    bool follow();

private:
    GLFWwindow* window_;
    Size min_points_;
};

}  // namespace shell
