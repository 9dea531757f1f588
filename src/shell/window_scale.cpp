#include "shell/window_scale.h"

#include <algorithm>
#include <cmath>

namespace shell {

Size scaled(Size size, float ratio) {
    return {static_cast<int>(std::lround(static_cast<float>(size.width) * ratio)),
            static_cast<int>(std::lround(static_cast<float>(size.height) * ratio))};
}

Size initial_window_size(const WindowOptions& options, const PersistedState& saved, float scale) {
    const Size size = saved.window ? scaled({saved.window->width, saved.window->height}, scale / saved.scale)
                                   : scaled(options.inner_size, scale);
    const Size min = scaled(options.min_inner_size, scale);
    return {std::max(size.width, min.width), std::max(size.height, min.height)};
}

ScreenRect scaled_about_centre(const ScreenRect& client, float ratio) {
    const Size size = scaled({client.width, client.height}, ratio);
    return {client.x + (client.width - size.width) / 2, client.y + (client.height - size.height) / 2, size.width,
            size.height};
}

}  // namespace shell
