#include "ui/theme.h"

#include <imgui.h>

namespace ui {

void apply_dark_theme() {
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.FrameRounding = 2.0f;
    style.GrabRounding = 2.0f;
    style.WindowMinSize = ImVec2(32.0f, 20.0f);
}

}  // namespace ui
