#include "ui/widths.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace ui {

float remaining_row_width() {
    const float next_x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
    return ImMax(0.0f, ImGui::GetContentRegionMaxAbs().x - next_x);
}

void reserve_content_width(float width) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CursorMaxPos.x = ImMax(window->DC.CursorMaxPos.x, window->DC.CursorPos.x + width);
}

}  // namespace ui
