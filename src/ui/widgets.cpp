/*
 * Each widget first calls detail::before_item with the height it expects to take, and then draws
 * through the toolkit. Each copies its string_view into a std::string where the toolkit needs a
 * terminated string. Finally it records the drawn item, so the recorder sees every widget in
 * drawing order. Sizes taken and returned are in points and go through to_pixels and to_points.
 * The spinner asks for another repaint every frame it is drawn, which keeps it turning.
 */
#include "ui/widgets.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <cfloat>
#include <cmath>

#include "platform/open_url.h"
#include "ui/fonts.h"
#include "ui/layout_scope.h"
#include "ui/recorder.h"
#include "ui/repaint.h"
#include "ui/scale.h"
#include "ui/web_address.h"

namespace ui {
namespace {

constexpr ImU32 kLinkColor = IM_COL32(90, 170, 255, 255);

ImU32 to_u32(Color c) { return IM_COL32(c.r, c.g, c.b, c.a); }

// Text in the given font: wrapped in a column, on one line in rows and grids.
void text_item(ItemKind kind, std::string_view text, FontStyle style) {
    // The font is pushed before before_item, so the height given is that of the font the text is
    // drawn in.
    ImGui::PushFont(font(style));
    detail::before_item(ImGui::GetTextLineHeight());
    const bool wrap = detail::wraps_text();
    if (wrap) {
        detail::note_unwrapped_text(text);
        // A wrap position of 0 wraps at the edge of the current content region.
        ImGui::PushTextWrapPos(0.0f);
    }
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (wrap) ImGui::PopTextWrapPos();
    ImGui::PopFont();
    record_last_item(kind, text);
}

}  // namespace

void heading(std::string_view text) { text_item(ItemKind::Heading, text, FontStyle::Heading); }

void label(std::string_view text) { text_item(ItemKind::Label, text, FontStyle::Body); }

void strong_label(std::string_view text) { text_item(ItemKind::Label, text, FontStyle::Strong); }

void colored_label(Color color, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_u32(color));
    text_item(ItemKind::Label, text, FontStyle::Body);
    ImGui::PopStyleColor();
    // Called after text_item has recorded the label, so the colour is recorded after that item.
    record_color(color);
}

bool button(std::string_view label) {
    detail::before_item(ImGui::GetFrameHeight());
    const std::string text(label);
    const bool clicked = ImGui::Button(text.c_str());
    record_last_item(ItemKind::Button, label);
    return clicked;
}

bool selectable(std::string_view label, bool selected) {
    detail::before_item(ImGui::GetTextLineHeight());
    const std::string text(label);
    const bool clicked = ImGui::Selectable(text.c_str(), selected);
    record_last_item(ItemKind::Selectable, label, {}, selected);
    return clicked;
}

bool checkbox(std::string_view label, bool& checked) {
    detail::before_item(ImGui::GetFrameHeight());
    const std::string text(label);
    const bool changed = ImGui::Checkbox(text.c_str(), &checked);
    record_last_item(ItemKind::Checkbox, label, {}, checked);
    return changed;
}

bool text_field(std::string_view id, std::string& text, const TextFieldOptions& options) {
    if (options.monospace) ImGui::PushFont(font(FontStyle::Monospace));
    // With monospace on, the monospace font is already pushed here, so the frame height is that of
    // the field's own font.
    detail::before_item(ImGui::GetFrameHeight());
    // A label starting with "##" shows no text, and `id` only gives the field its identity.
    const std::string field_id = "##" + std::string(id);
    // Any non-zero width, including a negative one, is converted from points to pixels; 0 keeps
    // the toolkit's default.
    if (options.width != 0.0f) ImGui::SetNextItemWidth(to_pixels(options.width));
    bool changed = false;
    if (options.hint.empty()) {
        changed = ImGui::InputText(field_id.c_str(), &text);
    } else {
        const std::string hint(options.hint);
        changed = ImGui::InputTextWithHint(field_id.c_str(), hint.c_str(), &text);
    }
    if (options.monospace) ImGui::PopFont();
    record_last_item(ItemKind::TextField, id, text);
    return changed;
}

bool text_area(std::string_view id, std::string& text, const TextAreaOptions& options) {
    detail::before_item(0.0f);
    const std::string area_id = "##" + std::string(id);
    if (options.monospace) ImGui::PushFont(font(FontStyle::Monospace));
    const float height =
        ImGui::GetTextLineHeight() * static_cast<float>(options.rows) + ImGui::GetStyle().FramePadding.y * 2.0f;
    // The default width of -1 point becomes a negative pixel width, which reaches to the right
    // edge less that amount.
    const bool changed = ImGui::InputTextMultiline(area_id.c_str(), &text, ImVec2(to_pixels(options.width), height));
    if (options.monospace) ImGui::PopFont();
    record_last_item(ItemKind::TextArea, id, text);
    return changed;
}

void progress_bar(float fraction, std::string_view text, float width) {
    detail::before_item(ImGui::GetFrameHeight());
    const std::string overlay(text);
    // A negative width reaches the right edge exactly only as -FLT_MIN.
    ImGui::ProgressBar(ImClamp(fraction, 0.0f, 1.0f), ImVec2(width < 0.0f ? -FLT_MIN : to_pixels(width), 0.0f), overlay.c_str());
    // Recorded with no label and the overlay text as its value.
    record_last_item(ItemKind::ProgressBar, {}, text);
}

void spinner() {
    const float size = ImGui::GetTextLineHeight();
    detail::before_item(size);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImRect bounds(origin, ImVec2(origin.x + size, origin.y + size));
    ImGui::ItemSize(bounds);
    // When the item is clipped, the function returns here, and nothing is drawn, recorded or
    // scheduled.
    if (!ImGui::ItemAdd(bounds, 0)) return;
    const ImVec2 centre((bounds.Min.x + bounds.Max.x) * 0.5f, (bounds.Min.y + bounds.Max.y) * 0.5f);
    const float radius = size * 0.4f;
    // The arc's start turns at 6 radians per second of input time.
    const float start = static_cast<float>(ImGui::GetTime() * 6.0);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // The arc spans three quarters of a turn, with a radius of 0.4 line heights, so a 16-pixel
    // line gives 6.4.
    draw_list->PathArcTo(centre, radius, start, start + IM_PI * 1.5f, 24);
    draw_list->PathStroke(ImGui::GetColorU32(ImGuiCol_Text), 0, to_pixels(2.0f));
    record_last_item(ItemKind::Spinner, {});
    // Frames are drawn only on input or on request, so without this the spinner would stand still.
    request_repaint();
}

void hyperlink(std::string_view text, std::string_view address) {
    detail::before_item(ImGui::GetTextLineHeight());
    ImGui::PushStyleColor(ImGuiCol_Text, kLinkColor);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
    // Recorded before the hover check, so the link is recorded whether or not the pointer is on
    // it.
    record_last_item(ItemKind::Hyperlink, text, address);
    if (!ImGui::IsItemHovered()) return;
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // The underline runs along the bottom edge of the text's rectangle only while the link is
    // hovered.
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, kLinkColor);
    // The "%.*s" form takes the view's length, so the address needs no terminator and any '%' in
    // it is printed as it stands.
    ImGui::SetTooltip("%.*s", static_cast<int>(address.size()), address.data());
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && is_web_address(address)) {
        open_in_browser(std::string(address));
    }
}

void hover_text(std::string_view text) {
    // Recorded on every call, whether or not the item is hovered.
    record_hover_text(text);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%.*s", static_cast<int>(text.size()), text.data());
}

void separator() {
    // In a column the toolkit's own separator spans the width.
    if (detail::in_column()) {
        ImGui::Separator();
        return;
    }
    detail::before_item(0.0f);
    // Outside a column the separator is laid out as an item with height 0 and drawn vertically.
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
}

void vertical_space(float points) {
    // Exactly `points` beyond the usual spacing between two items.
    ImGui::Dummy(ImVec2(0.0f, to_pixels(points)));
    // The Dummy advances the cursor by its height plus the usual spacing, and this takes that
    // spacing back off.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y);
}

void horizontal_space(float points) {
    detail::before_item(0.0f);
    // Placed `points` after the previous item, so the next one follows after the usual spacing.
    ImGui::SameLine(0.0f, to_pixels(points));
    // The empty Dummy is placed after the gap, so later items are laid out after it.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

// Measured from the cursor to the content region's edge and given in points.
float available_width() { return to_points(ImGui::GetContentRegionAvail().x); }

float available_height() { return to_points(ImGui::GetContentRegionAvail().y); }

// One frame height plus the vertical item spacing, in points.
float control_row_height() { return to_points(ImGui::GetFrameHeightWithSpacing()); }

// The same clock the spinner turns by.
double input_time() { return ImGui::GetTime(); }

}  // namespace ui
