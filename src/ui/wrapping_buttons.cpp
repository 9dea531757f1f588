#include "ui/wrapping_buttons.h"

#include <imgui.h>

#include "ui/widgets.h"

namespace ui {

std::optional<std::size_t> wrapping_buttons(std::span<const std::string_view> labels) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    std::optional<std::size_t> clicked;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const std::string_view label = labels[index];
        if (index > 0) {
            const float width =
                ImGui::CalcTextSize(label.data(), label.data() + label.size(), true).x + style.FramePadding.x * 2.0f;
            if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + width <= right_edge) ImGui::SameLine();
        }
        if (button(label)) clicked = index;
    }
    return clicked;
}

}  // namespace ui
