#include "ui/theme.h"

#include <imgui.h>

#include "ui/scale.h"

namespace ui {
namespace {

void set_dark_theme(ImGuiStyle& style) {
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 0.0f;
    style.FrameRounding = 2.0f;
    style.GrabRounding = 2.0f;
    style.WindowMinSize = ImVec2(32.0f, 20.0f);
}

}  // namespace

// From a fresh style each time: the toolkit's scaling rounds, so a scaled style scaled again would drift.
void apply_dark_theme() {
    ImGuiStyle style;
    set_dark_theme(style);
    style.ScaleAllSizes(scale());
    ImGui::GetStyle() = style;
}

RendererColor panel_background() {
    ImGuiStyle style;
    set_dark_theme(style);
    const ImVec4 panel = style.Colors[ImGuiCol_WindowBg];
    const auto over_clear = [&](float part, float clear) { return part * panel.w + clear * (1.0f - panel.w); };
    return {over_clear(panel.x, kClearColor.r), over_clear(panel.y, kClearColor.g), over_clear(panel.z, kClearColor.b)};
}

}  // namespace ui
