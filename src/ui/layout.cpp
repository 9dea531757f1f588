#include "ui/layout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <deque>
#include <string>
#include <vector>

#include "ui/layout_scope.h"
#include "ui/recorder.h"
#include "ui/repaint.h"
#include "ui/scale.h"

namespace ui {
namespace {

enum class ScopeKind { Column, Row, Grid };

struct Scope {
    ScopeKind kind = ScopeKind::Column;
    bool first = true;
    // rows
    ImGuiID id = 0;
    float top = 0.0f;
    float height = 0.0f;          // the tallest item of the row in the last frame
    float tallest_item = 0.0f;    // the tallest item so far in this frame
    // grids
    bool row_pending = false;
    float min_column_width = 0.0f;
    // scroll areas
    ImGuiID width_key = 0;
    bool was_at_bottom = false;
    bool shrinks_to_content = false;
    float natural_right = 0.0f;  // the farthest screen x that unwrapped content would reach
    // floating windows: wrapping would narrow them to their widest button
    bool sized_to_content = false;
};

std::vector<Scope> g_scopes;
std::deque<ImDrawListSplitter> g_splitters;

struct FrameStart {
    ImVec2 origin;
    float available_width;
};
std::vector<FrameStart> g_frame_starts;

// Sizes measured in the previous pass, kept by item identity in the storage of the window that
// holds the item, so they belong to the GUI context like the rest of its state.
constexpr float kNotMeasured = -1.0f;

float remembered_size(ImGuiID key, float fallback) {
    const float stored = ImGui::GetStateStorage()->GetFloat(key, kNotMeasured);
    return stored == kNotMeasured ? fallback : stored;
}

// A change means this frame was laid out with a stale size, so it is laid out again before it is shown.
void remember_size(ImGuiID key, float measured) {
    float& stored = *ImGui::GetStateStorage()->GetFloatRef(key, kNotMeasured);
    if (stored != measured) {
        stored = measured;
        request_layout_pass();
    }
}

void push_scope(Scope scope) { g_scopes.push_back(scope); }

// Where widgets that take the available width end: fields, scroll areas, wrapped text.
void move_right_edge(float by) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->WorkRect.Max.x += by;
    window->ContentRegionRect.Max.x += by;
}

void pop_scope() { g_scopes.pop_back(); }

}  // namespace

namespace detail {

void before_item(float item_height) {
    if (g_scopes.empty()) return;
    Scope& scope = g_scopes.back();
    switch (scope.kind) {
        case ScopeKind::Column:
            break;
        case ScopeKind::Row: {
            if (!scope.first) ImGui::SameLine();
            scope.tallest_item = ImMax(scope.tallest_item, item_height);
            // Every item is placed from the row's top: the toolkit would start the next
            // item at the previous one's offset.
            const float offset = item_height > 0.0f ? ImMax(0.0f, scope.height - item_height) * 0.5f : 0.0f;
            ImGui::SetCursorPosY(scope.top + offset);
            ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0.0f;
            break;
        }
        case ScopeKind::Grid:
            if (scope.row_pending) {
                ImGui::TableNextRow();
                scope.row_pending = false;
            }
            ImGui::TableNextColumn();
            if (scope.min_column_width > 0.0f) {
                ImGuiWindow* window = ImGui::GetCurrentWindow();
                window->DC.CursorMaxPos.x =
                    ImMax(window->DC.CursorMaxPos.x, window->DC.CursorPos.x + scope.min_column_width);
            }
            break;
    }
    scope.first = false;
}

bool in_column() { return g_scopes.empty() || g_scopes.back().kind == ScopeKind::Column; }

bool wraps_text() { return in_column() && (g_scopes.empty() || !g_scopes.back().sized_to_content); }

void note_unwrapped_text(std::string_view text) {
    for (auto scope = g_scopes.rbegin(); scope != g_scopes.rend(); ++scope) {
        if (scope->width_key == 0) continue;
        // Measured only for the nearest scroll area, and only when its width follows its content.
        if (!scope->shrinks_to_content) return;
        const float unwrapped = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
        scope->natural_right = ImMax(scope->natural_right, ImGui::GetCursorScreenPos().x + unwrapped);
        return;
    }
}

}  // namespace detail

void begin_horizontal(std::string_view id) {
    detail::before_item(0.0f);
    const ImGuiID row_id = ImGui::GetID(id.data(), id.data() + id.size());
    Scope scope{.kind = ScopeKind::Row, .id = row_id, .top = ImGui::GetCursorPosY()};
    scope.height = remembered_size(row_id, 0.0f);
    push_scope(scope);
    ImGui::BeginGroup();
    // Each row is an identity scope, so equal labels in two rows ("Send") are two controls.
    ImGui::PushID(static_cast<int>(row_id));
}

void end_horizontal() {
    ImGui::PopID();
    ImGui::EndGroup();
    remember_size(g_scopes.back().id, g_scopes.back().tallest_item);
    pop_scope();
}

bool begin_grid(std::string_view id, const GridOptions& options) {
    detail::before_item(0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding,
                        ImVec2(to_pixels(options.column_spacing) * 0.5f, to_pixels(options.row_spacing) * 0.5f));
    // As wide as its columns, so stripes and scroll areas fit the content.
    ImGuiTableFlags flags = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoPadOuterX | ImGuiTableFlags_NoHostExtendX;
    if (options.striped) flags |= ImGuiTableFlags_RowBg;
    const std::string table_id(id);
    const bool began = ImGui::BeginTable(table_id.c_str(), options.columns, flags);
    if (began) push_scope(Scope{.kind = ScopeKind::Grid, .min_column_width = to_pixels(options.min_column_width)});
    return began;
}

// Each column was laid out with the width its content needed in the pass before; a column whose content
// now needs another one (a new grid, a wider or narrower cell) means the pass showed stale widths.
// Columns the toolkit did not measure in this pass keep their width and count as settled.
void note_changed_column_widths(ImGuiTable* table) {
    for (int n = 0; n < table->ColumnsCount; ++n) {
        ImGuiTableColumn* column = &table->Columns[n];
        if (!column->IsEnabled || !column->IsRequestOutput) continue;
        if (ImGui::TableGetColumnWidthAuto(table, column) != column->WidthRequest) {
            request_layout_pass();
            return;
        }
    }
}

void end_grid(bool began) {
    if (began) {
        pop_scope();
        ImGuiTable* table = ImGui::GetCurrentTable();
        ImGui::EndTable();
        note_changed_column_widths(table);
    }
    ImGui::PopStyleVar();
}

void end_row() {
    if (!g_scopes.empty() && g_scopes.back().kind == ScopeKind::Grid) g_scopes.back().row_pending = true;
}

void begin_scroll_area(std::string_view id, const ScrollOptions& options) {
    detail::before_item(0.0f);
    const std::string child_id(id);
    const ImGuiID height_key = ImGui::GetID((child_id + "#height").c_str());
    const ImGuiID width_key = ImGui::GetID((child_id + "#width").c_str());
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const float bound = options.max_height == kUnbounded ? available.y : to_pixels(options.max_height);
    ImVec2 size(0.0f, bound);
    ImGuiWindowFlags flags = options.horizontal_scroll ? ImGuiWindowFlags_HorizontalScrollbar : ImGuiWindowFlags_None;
    if (options.shrink_to_content) {
        const float content_height = remembered_size(height_key, bound);
        size.x = ImMin(available.x, remembered_size(width_key, available.x));
        size.y = ImMin(bound, content_height);
        // The toolkit decides the scroll bar from the size the area had in the pass before, which is stale
        // in the pass that follows the content to a new size; the content measured then decides it here.
        if (!options.horizontal_scroll) {
            flags |= content_height > size.y ? ImGuiWindowFlags_AlwaysVerticalScrollbar : ImGuiWindowFlags_NoScrollbar;
        }
    }
    ImGui::BeginChild(child_id.c_str(), ImVec2(size.x, ImMax(size.y, 1.0f)), false, flags);
    const bool at_bottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    push_scope(Scope{.kind = ScopeKind::Column,
                     .id = height_key,
                     .width_key = width_key,
                     .was_at_bottom = at_bottom,
                     .shrinks_to_content = options.shrink_to_content});
}

void end_scroll_area(const ScrollOptions& options) {
    const Scope scope = g_scopes.back();
    pop_scope();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 padding = window->WindowPadding;
    const ImVec2 start = window->DC.CursorStartPos;
    const float scrollbar = window->ScrollbarY ? ImGui::GetStyle().ScrollbarSize : 0.0f;
    const float content_height = window->DC.CursorMaxPos.y - start.y + padding.y * 2.0f;
    // Wrapped text measures itself at this frame's width; its unwrapped width lets the area grow again.
    const float content_right = ImMax(window->DC.CursorMaxPos.x, scope.natural_right);
    const float content_width = content_right - start.x + padding.x * 2.0f + scrollbar;
    // Content that scrolled itself in this frame (an editor following its caret) wins over the sticking.
    const bool content_scrolled = window->ScrollTarget.y != FLT_MAX;
    const bool sticks = options.stick_to_bottom && scope.was_at_bottom && !content_scrolled;
    if (sticks) ImGui::SetScrollHereY(1.0f);
    // The toolkit moves the view to the end, or back within content that got shorter, only in the next
    // pass; this pass showed the old view then.
    const float scroll_max = ImMax(0.0f, content_height - window->InnerRect.GetHeight());
    const float next_scroll = sticks ? scroll_max : ImMin(window->Scroll.y, scroll_max);
    if (ImAbs(next_scroll - window->Scroll.y) >= 1.0f) request_layout_pass();
    ImGui::EndChild();
    // Kept by the window around the area, where the next frame reads them; an area of fixed size needs
    // neither, and a pass laid out again for its growing content would be a pass for nothing.
    if (scope.shrinks_to_content) {
        remember_size(scope.id, content_height);
        remember_size(scope.width_key, content_width);
    }
}

void begin_frame(const FrameOptions& options) {
    detail::before_item(0.0f);
    ImDrawListSplitter& splitter = g_splitters.emplace_back();
    splitter.Split(ImGui::GetWindowDrawList(), 2);
    splitter.SetCurrentChannel(ImGui::GetWindowDrawList(), 1);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    g_frame_starts.push_back({origin, ImGui::GetContentRegionAvail().x});
    const float margin = to_pixels(options.margin);
    if (options.fill_width) move_right_edge(-margin);
    ImGui::BeginGroup();
    ImGui::SetCursorScreenPos(ImVec2(origin.x + margin, origin.y + margin));
    ImGui::BeginGroup();
    push_scope(Scope{});
}

void end_frame(const FrameOptions& options) {
    pop_scope();
    ImGui::EndGroup();
    const float margin = to_pixels(options.margin);
    if (options.fill_width) move_right_edge(margin);
    const FrameStart start = g_frame_starts.back();
    g_frame_starts.pop_back();
    const ImVec2 content_min(start.origin.x + margin, start.origin.y + margin);
    ImVec2 max = ImGui::GetItemRectMax();
    max.x = ImMax(max.x, content_min.x + to_pixels(options.min_content_width)) + margin;
    max.y = ImMax(max.y, content_min.y + to_pixels(options.min_content_height)) + margin;
    if (options.fill_width) max.x = ImMax(max.x, start.origin.x + start.available_width);
    ImGui::SetCursorScreenPos(start.origin);
    ImGui::Dummy(ImVec2(max.x - start.origin.x, max.y - start.origin.y));
    ImGui::EndGroup();

    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    ImDrawListSplitter& splitter = g_splitters.back();
    splitter.SetCurrentChannel(draw_list, 0);
    const float rounding = options.rounded ? ImGui::GetStyle().FrameRounding : 0.0f;
    if (options.fill) {
        const Color c = *options.fill;
        draw_list->AddRectFilled(start.origin, max, IM_COL32(c.r, c.g, c.b, c.a), rounding);
    }
    if (options.stroke) draw_list->AddRect(start.origin, max, ImGui::GetColorU32(ImGuiCol_Border), rounding);
    splitter.Merge(draw_list);
    g_splitters.pop_back();
}

bool begin_collapsing_header(std::string_view label, bool default_open) {
    detail::before_item(ImGui::GetFrameHeight());
    const std::string text(label);
    const bool open =
        ImGui::CollapsingHeader(text.c_str(), default_open ? ImGuiTreeNodeFlags_DefaultOpen : ImGuiTreeNodeFlags_None);
    record_last_item(ItemKind::CollapsingHeader, label, {}, open);
    if (open) {
        ImGui::Indent();
        push_scope(Scope{});
    }
    return open;
}

void end_collapsing_header() {
    pop_scope();
    ImGui::Unindent();
}

bool begin_floating_window(std::string_view title) {
    const std::string name(title);
    // First shown in the middle of the window, clear of the menu.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    const bool shown = ImGui::Begin(name.c_str(), nullptr,
                                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize);
    record_last_item(ItemKind::Window, title);
    push_scope(Scope{.sized_to_content = true});
    return shown;
}

void end_floating_window() {
    pop_scope();
    ImGui::End();
}

bool begin_combo(std::string_view id, std::string_view shown_choice, float width) {
    detail::before_item(ImGui::GetFrameHeight());
    const std::string combo_id = "##" + std::string(id);
    const std::string preview(shown_choice);
    if (width > 0.0f) ImGui::SetNextItemWidth(to_pixels(width));
    const bool open = ImGui::BeginCombo(combo_id.c_str(), preview.c_str());
    record_last_item(ItemKind::Combo, id, shown_choice, open);
    if (open) push_scope(Scope{});
    return open;
}

void end_combo() {
    pop_scope();
    ImGui::EndCombo();
}

void begin_disabled(bool disabled) { ImGui::BeginDisabled(disabled); }

void end_disabled() { ImGui::EndDisabled(); }

void push_id(std::string_view id) { ImGui::PushID(id.data(), id.data() + id.size()); }

void push_id(std::int64_t id) { ImGui::PushID(reinterpret_cast<const void*>(static_cast<std::intptr_t>(id))); }

void pop_id() { ImGui::PopID(); }

}  // namespace ui
