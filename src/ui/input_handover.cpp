#include "ui/input_handover.h"

#include <imgui.h>

#include <algorithm>

#include "ui/repaint.h"

namespace ui {
namespace {

// A key the toolkit keeps a state for.
bool known_key(const ImGuiIO& io, int key) { return key >= 0 && key < IM_ARRAYSIZE(io.KeysDown); }

bool known_button(const ImGuiIO& io, int button) { return button >= 0 && button < IM_ARRAYSIZE(io.MouseDown); }

bool held(const ImGuiIO& io, const std::vector<ModifierKey>& keys, Modifier modifier) {
    return std::ranges::any_of(keys, [&](const ModifierKey& key) {
        return key.modifier == modifier && known_key(io, key.key) && io.KeysDown[key.key];
    });
}

}  // namespace

void hand_over_input(InputQueue& queue) {
    const FrameInput input = queue.take_frame();
    ImGuiIO& io = ImGui::GetIO();
    if (input.pointer) io.MousePos = ImVec2(input.pointer->x, input.pointer->y);
    if (input.button && known_button(io, input.button->button)) io.MouseDown[input.button->button] = input.button->down;
    io.MouseWheelH += input.wheel.x;
    io.MouseWheel += input.wheel.y;
    for (const char32_t c : input.characters) io.AddInputCharacter(c);
    for (const KeyTransition& transition : input.keys) {
        if (known_key(io, transition.key)) io.KeysDown[transition.key] = transition.down;
    }
    // As the toolkit's own key handling does: the modifiers follow the modifier keys held, which some
    // systems report more reliably than the modifier flags of a key event.
    if (!input.keys.empty()) {
        const std::vector<ModifierKey>& keys = queue.modifier_keys();
        io.KeyCtrl = held(io, keys, Modifier::Ctrl);
        io.KeyShift = held(io, keys, Modifier::Shift);
        io.KeyAlt = held(io, keys, Modifier::Alt);
        io.KeySuper = held(io, keys, Modifier::Super);
    }
    if (!queue.empty()) request_repaint();
}

}  // namespace ui
