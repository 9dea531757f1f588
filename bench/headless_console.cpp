#include "headless_console.h"

#include <imgui.h>

#include "app/frame.h"
#include "ui/recorder.h"

HeadlessConsole::HeadlessConsole() : driver([this] { update(state); }) {
    state.view = View::Console;
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ui::set_item_recording(false);
}
