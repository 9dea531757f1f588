#include "ui/wrapping_labels.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

#include "ui/fonts.h"

namespace ui {
namespace {

void show(const RowLabel& row_label) {
    if (!row_label.address.empty()) {
        hyperlink(row_label.text, row_label.address);
    } else if (row_label.color) {
        colored_label(*row_label.color, row_label.text);
    } else {
        label(row_label.text);
    }
}

}  // namespace

void wrapping_labels(std::span<const RowLabel> labels) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const ImFont* body = font(FontStyle::Body);
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const std::string_view text = labels[index].text;
        // The dividing line takes no room of its own, only the usual spacing on either side.
        const float width =
            2.0f * spacing + body->CalcTextSizeA(body->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
        if (index > 0 && ImGui::GetItemRectMax().x + width <= right_edge) {
            ImGui::SameLine();
            ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
            ImGui::SameLine();
        }
        show(labels[index]);
    }
}

}  // namespace ui
