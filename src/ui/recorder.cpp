#include "ui/recorder.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace ui {
namespace {

bool g_recording = false;
std::vector<DrawnItem> g_items;

}  // namespace

void set_item_recording(bool on) { g_recording = on; }

void clear_recorded_items() { g_items.clear(); }

const std::vector<DrawnItem>& recorded_items() { return g_items; }

void record_last_item(ItemKind kind, std::string_view label, std::string_view value, bool active) {
    if (!g_recording) return;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const bool disabled = (GImGui->LastItemData.InFlags & ImGuiItemFlags_Disabled) != 0;
    g_items.push_back(DrawnItem{
        .kind = kind,
        .label = std::string(visible_label(label)),
        .id = std::string(label),
        .value = std::string(value),
        .identity = GImGui->LastItemData.ID,
        .rect = {min.x, min.y, max.x, max.y},
        .enabled = !disabled,
        .active = active,
        .visible = ImGui::IsItemVisible(),
    });
}

void record_color(Color color) {
    if (g_recording && !g_items.empty()) g_items.back().color = color;
}

void record_hover_text(std::string_view text) {
    if (g_recording && !g_items.empty()) g_items.back().hover = std::string(text);
}

std::string_view visible_label(std::string_view label) { return label.substr(0, label.find("##")); }

}  // namespace ui
