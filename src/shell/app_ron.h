#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The client area's top-left corner and size, in the window system's pixels.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the shell remembers between runs.
struct PersistedState {
    std::optional<WindowGeometry> window;
    std::string gui_settings;  // the toolkit's own settings text
    // The display's pixels per point when the window and the toolkit's settings were taken; files from
    // before it was kept were written at 1.
    float scale = 1.0f;
};

std::string write_app_ron(const PersistedState& state);
// Nothing when the text is not a state this shell wrote.
std::optional<PersistedState> read_app_ron(std::string_view text);

}  // namespace shell
