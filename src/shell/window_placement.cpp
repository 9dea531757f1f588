#include "shell/window_placement.h"

#include <algorithm>

namespace shell {
namespace {

constexpr int kGrabWidth = 100;

int overlap(int begin_a, int length_a, int begin_b, int length_b) {
    return std::max(0, std::min(begin_a + length_a, begin_b + length_b) - std::max(begin_a, begin_b));
}

// Without a frame, the top rows of the client area are what the user grabs.
ScreenRect title_bar(ScreenPoint client, const WindowFrame& frame) {
    return {client.x, client.y - frame.title_bar_height, frame.width, std::max(frame.title_bar_height, 1)};
}

bool can_be_grabbed(const ScreenRect& bar, const ScreenRect& area) {
    const int wide = overlap(bar.x, bar.width, area.x, area.width);
    const int high = overlap(bar.y, bar.height, area.y, area.height);
    return wide >= std::min(kGrabWidth, bar.width) && wide > 0 && 2 * high >= bar.height;
}

}  // namespace

std::optional<ScreenPoint> window_position(std::optional<ScreenPoint> saved, const WindowFrame& frame,
                                           std::span<const ScreenRect> work_areas) {
    if (!saved || work_areas.empty()) return std::nullopt;
    const ScreenRect bar = title_bar(*saved, frame);
    if (std::ranges::any_of(work_areas, [&](const ScreenRect& area) { return can_be_grabbed(bar, area); })) {
        return saved;
    }
    const ScreenRect& primary = work_areas.front();
    // The title bar stays on the area even when the window is larger than it.
    const int outer_height = frame.height + frame.title_bar_height;
    return ScreenPoint{primary.x + std::max(0, (primary.width - frame.width) / 2),
                       primary.y + frame.title_bar_height + std::max(0, (primary.height - outer_height) / 2)};
}

}  // namespace shell
