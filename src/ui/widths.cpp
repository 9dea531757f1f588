/*
 * Both functions read or change the current window's layout state, and turn the toolkit's pixels
 * into points or points into pixels.
 */
#include "ui/widths.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/scale.h"

namespace ui {

float remaining_row_width() {
    const float next_x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
    // Never negative: when the last item already reaches past the edge, the result is 0.
    return to_points(ImMax(0.0f, ImGui::GetContentRegionMaxAbs().x - next_x));
}

void reserve_content_width(float width) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Only ever raises the largest cursor extent, so the content is never made narrower than it
    // already is.
    window->DC.CursorMaxPos.x = ImMax(window->DC.CursorMaxPos.x, window->DC.CursorPos.x + to_pixels(width));
}

}  // namespace ui
