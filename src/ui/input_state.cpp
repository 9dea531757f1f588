#include "ui/input_state.h"

#include <imgui.h>

#include "ui/repaint.h"

namespace ui {
namespace {

bool toolkit_key_pressed(ImGuiKey_ key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

bool frame_took_input() {
    const ImGuiIO& io = ImGui::GetIO();
    for (int button = 0; button < IM_ARRAYSIZE(io.MouseDown); ++button) {
        if (io.MouseClicked[button] || io.MouseReleased[button]) return true;
    }
    if (io.MouseWheel != 0.0f || io.MouseWheelH != 0.0f || !io.InputQueueCharacters.empty()) return true;
    for (int key = 0; key < IM_ARRAYSIZE(io.KeysDown); ++key) {
        const bool went_down = io.KeysDownDuration[key] == 0.0f;
        const bool went_up = !io.KeysDown[key] && io.KeysDownDurationPrev[key] >= 0.0f;
        if (went_down || went_up) return true;
    }
    return false;
}

}  // namespace

bool key_pressed(Key key) {
    switch (key) {
        // The keypad's Enter ends a single-line field's editing as well, so it counts as Enter.
        case Key::Enter: return toolkit_key_pressed(ImGuiKey_Enter) || toolkit_key_pressed(ImGuiKey_KeyPadEnter);
    }
    return false;
}

bool last_item_lost_focus() { return ImGui::IsItemDeactivated(); }

void follow_input_with_frame() {
    if (frame_took_input()) request_repaint();
}

}  // namespace ui
