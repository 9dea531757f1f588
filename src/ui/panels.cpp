#include "ui/panels.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <string>

#include "ui/repaint.h"
#include "ui/scale.h"

namespace ui {
namespace {

constexpr float kMinPanelHeight = 20.0f;
constexpr ImGuiWindowFlags kFixedPanel = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse |
                                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
constexpr ImGuiWindowFlags kEdgePanel = kFixedPanel | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

// What is left of the window for the panels still to come, reset each frame.
struct Room {
    int frame = -1;
    ImVec2 min, max;
};
Room g_room;

Room& room() {
    if (g_room.frame != ImGui::GetFrameCount()) {
        g_room = Room{ImGui::GetFrameCount(), ImVec2(0, 0), ImGui::GetIO().DisplaySize};
    }
    return g_room;
}

enum class Edge { Top, Bottom };

struct OpenEdgePanel {
    Edge edge = Edge::Top;
    ImGuiID key = 0;
};
OpenEdgePanel g_open_edge;

// Height of a top or bottom panel: its content's height in the last pass, at least the minimum.
// Kept outside the panel, so it is read and written from the same place.
float& edge_panel_height(ImGuiID key) {
    return *ImGui::GetStateStorage()->GetFloatRef(key, to_pixels(kMinPanelHeight));
}

void begin_edge_panel(std::string_view id, Edge edge) {
    Room& r = room();
    const std::string name(id);
    const ImGuiID key = ImHashStr(name.c_str());
    const float height = edge_panel_height(key);
    const float y = edge == Edge::Top ? r.min.y : r.max.y - height;
    ImGui::SetNextWindowPos(ImVec2(r.min.x, y));
    ImGui::SetNextWindowSize(ImVec2(r.max.x - r.min.x, height));
    ImGui::Begin(name.c_str(), nullptr, kEdgePanel);
    g_open_edge = {edge, key};
}

void end_edge_panel() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float content = window->DC.CursorMaxPos.y - window->Pos.y + window->WindowPadding.y;
    const float height = ImMax(to_pixels(kMinPanelHeight), IM_FLOOR(content + 0.5f));
    ImGui::End();
    float& stored = edge_panel_height(g_open_edge.key);
    if (stored != height) {
        stored = height;
        request_layout_pass();
    }
    Room& r = room();
    if (g_open_edge.edge == Edge::Top) {
        r.min.y += height;
    } else {
        r.max.y -= height;
    }
}

}  // namespace

void begin_top_panel(std::string_view id) { begin_edge_panel(id, Edge::Top); }

void end_top_panel() { end_edge_panel(); }

void begin_bottom_panel(std::string_view id) { begin_edge_panel(id, Edge::Bottom); }

void end_bottom_panel() { end_edge_panel(); }

void begin_left_panel(std::string_view id, float initial_width, float min_width) {
    Room& r = room();
    const float height = r.max.y - r.min.y;
    ImGui::SetNextWindowPos(r.min);
    ImGui::SetNextWindowSize(ImVec2(to_pixels(initial_width), height), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(to_pixels(min_width), height), ImVec2(FLT_MAX, height));
    const std::string name(id);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
}

void end_left_panel() {
    const float width = ImGui::GetWindowWidth();
    ImGui::End();
    room().min.x += width;
}

void begin_central_panel() {
    Room& r = room();
    ImGui::SetNextWindowPos(r.min);
    ImGui::SetNextWindowSize(ImVec2(r.max.x - r.min.x, r.max.y - r.min.y));
    ImGui::Begin("central_panel", nullptr, kFixedPanel);
}

void end_central_panel() { ImGui::End(); }

}  // namespace ui

