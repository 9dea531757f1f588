#include "ui/input_state.h"

#include <imgui.h>

namespace ui {
namespace {

bool toolkit_key_pressed(ImGuiKey_ key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

}  // namespace

bool key_pressed(Key key) {
    switch (key) {
        // The keypad's Enter ends a single-line field's editing as well, so it counts as Enter.
        case Key::Enter: return toolkit_key_pressed(ImGuiKey_Enter) || toolkit_key_pressed(ImGuiKey_KeyPadEnter);
    }
    return false;
}

bool last_item_lost_focus() { return ImGui::IsItemDeactivated(); }

}  // namespace ui
