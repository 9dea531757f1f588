/*
 * Draws a selectable entry sized to its own label, with the same layout step before it and the
 * same record after it as a plain selectable.
 */
#include "ui/selectable_button.h"

#include <imgui.h>

#include <string>

#include "ui/layout_scope.h"
#include "ui/recorder.h"

namespace ui {

bool selectable_button(std::string_view label, bool selected) {
    detail::before_item(ImGui::GetTextLineHeight());
    const std::string text(label);
    // Passing true leaves out any part from "##" on, so a hidden suffix that only gives the entry
    // its identity adds no width; height 0 lets the toolkit use its own height.
    const float width = ImGui::CalcTextSize(text.c_str(), nullptr, true).x;
    const bool clicked = ImGui::Selectable(text.c_str(), selected, ImGuiSelectableFlags_None, ImVec2(width, 0.0f));
    record_last_item(ItemKind::Selectable, label, {}, selected);
    return clicked;
}

}  // namespace ui
