#include "ui/input_state.h"

#include <imgui.h>

namespace ui {
namespace {

ImGuiKey_ toolkit_key(Key key) {
    switch (key) {
        case Key::Enter: return ImGuiKey_Enter;
    }
    return ImGuiKey_Enter;
}

}  // namespace

bool key_pressed(Key key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(toolkit_key(key)), false); }

bool last_item_lost_focus() { return ImGui::IsItemDeactivated(); }

}  // namespace ui
