#pragma once

// The window's sizes across display scales: the options give points, the window system takes pixels,
// and a saved size holds the pixels of the scale it was taken at.

#include "shell/app_ron.h"
#include "shell/window_placement.h"
#include "shell/window_shell.h"

namespace shell {

// `size` times `ratio`, to whole pixels.
Size scaled(Size size, float ratio);

// The window's first size in pixels at `scale`: the saved one brought over from the scale it was taken
// at, else the options' initial size; never below the options' minimum.
Size initial_window_size(const WindowOptions& options, const PersistedState& saved, float scale);

// A client area taken to a new scale: its size times `ratio` about the same centre, so that it stays on
// the monitor whose scale it takes.
ScreenRect scaled_about_centre(const ScreenRect& client, float ratio);

}  // namespace shell
