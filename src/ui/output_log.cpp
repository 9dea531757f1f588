#include "ui/output_log.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "ui/editor_keys.h"
#include "ui/fonts.h"
#include "ui/layout_scope.h"
#include "ui/line_glyphs.h"
#include "ui/recorder.h"
#include "ui/repaint.h"
#include "ui/text_editor.h"

namespace ui {
namespace {

struct LogMemory {
    TextEditor editor{line_width};
    // The caret is shown and the keys go to the log.
    bool editing = false;
    // The left button went down on the log and is still held: moving the pointer selects.
    bool selecting = false;
    // The owner's count of replaced texts when the log last read the text.
    std::uint64_t replacements = 0;
};

LogMemory& memory_for(ImGuiID id) {
    static std::unordered_map<ImGuiID, LogMemory> memories;
    static ImGuiContext* context = nullptr;
    static int last_frame = 0;
    // A new GUI context (a test's) starts with nothing remembered.
    if (context != ImGui::GetCurrentContext() || ImGui::GetFrameCount() < last_frame) {
        memories.clear();
        context = ImGui::GetCurrentContext();
    }
    last_frame = ImGui::GetFrameCount();
    return memories[id];
}

ImU32 to_u32(Color c) { return IM_COL32(c.r, c.g, c.b, c.a); }

// Where the lines are in this frame.
struct Layout {
    ImRect box;
    ImVec2 origin;  // the top left of the first line
    float line_height = 0.0f;

    float line_top(std::size_t line) const { return origin.y + static_cast<float>(line) * line_height; }

    // The line at screen height `y`, held within [0, count].
    std::size_t line_at(float y, std::size_t count) const {
        const float line = std::floor((y - origin.y) / line_height);
        return static_cast<std::size_t>(std::clamp(line, 0.0f, static_cast<float>(count)));
    }
};

void start_editing(LogMemory& memory, ImGuiID id) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::SetActiveID(id, window);
    ImGui::SetFocusID(id, window);
    ImGui::FocusWindow(window);
    memory.editing = true;
}

void forget_editing(LogMemory& memory) {
    memory.editing = false;
    memory.selecting = false;
}

void stop_editing(LogMemory& memory) {
    ImGui::ClearActiveID();
    forget_editing(memory);
}

// Dragging a scroll bar of the log's window takes the mouse for a while; the editing goes on after it.
void follow_activity(LogMemory& memory, ImGuiID id) {
    const ImGuiContext& g = *GImGui;
    if (!memory.editing || g.ActiveId == id) return;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const auto scroll_bar = [&](ImGuiID active) {
        return active != 0 && (active == ImGui::GetWindowScrollbarID(window, ImGuiAxis_X) ||
                               active == ImGui::GetWindowScrollbarID(window, ImGuiAxis_Y));
    };
    if (scroll_bar(g.ActiveId)) return;
    if (g.ActiveId == 0 && scroll_bar(g.ActiveIdPreviousFrame)) {
        start_editing(memory, id);
    } else {
        forget_editing(memory);
    }
}

// As the toolkit's own fields do while they are edited: arrows, Home, End and the page keys stay with
// the log instead of moving the keyboard focus, and the system is told that text is being typed.
void claim_keyboard() {
    ImGuiContext& g = *GImGui;
    g.ActiveIdUsingNavDirMask |=
        (1 << ImGuiDir_Left) | (1 << ImGuiDir_Right) | (1 << ImGuiDir_Up) | (1 << ImGuiDir_Down);
    g.ActiveIdUsingNavInputMask |= 1 << ImGuiNavInput_Cancel;
    g.ActiveIdUsingKeyInputMask |= (ImU64{1} << ImGuiKey_Home) | (ImU64{1} << ImGuiKey_End) |
                                   (ImU64{1} << ImGuiKey_PageUp) | (ImU64{1} << ImGuiKey_PageDown);
    g.ActiveIdAllowOverlap = !g.IO.MouseDown[0];
    g.WantTextInputNextFrame = 1;
}

std::size_t offset_at(const TextEditor& editor, std::string_view text, const Layout& layout, ImVec2 point) {
    const LineIndex& lines = editor.lines();
    const std::size_t line = std::min(layout.line_at(point.y, lines.line_count()), lines.line_count() - 1);
    return lines.line_start(line) + boundary_at_x(lines.line(text, line), point.x - layout.origin.x);
}

// Clicks, double-clicks and drags; whether the caret followed the pointer.
bool take_mouse(LogMemory& memory, std::string_view text, ImGuiID id, const Layout& layout) {
    const ImGuiIO& io = ImGui::GetIO();
    const bool hovered = ImGui::ItemHoverable(layout.box, id);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
    if (io.MouseClicked[0] && hovered) {
        start_editing(memory, id);
        const std::size_t at = offset_at(memory.editor, text, layout, io.MousePos);
        if (io.MouseClickedCount[0] == 2 && !io.KeyShift) {
            memory.editor.select_word(text, at);
        } else {
            memory.editor.place(text, at, io.KeyShift);
        }
        memory.selecting = true;
        return false;
    }
    if (ImGui::GetActiveID() != id) return false;
    if (io.MouseClicked[0]) {
        stop_editing(memory);
        return false;
    }
    if (!io.MouseDown[0]) memory.selecting = false;
    if (!memory.selecting || (io.MouseDelta.x == 0.0f && io.MouseDelta.y == 0.0f)) return false;
    memory.editor.place(text, offset_at(memory.editor, text, layout, io.MousePos), true);
    return true;
}

float x_in_line(const LineIndex& lines, std::string_view text, std::size_t line, std::size_t at) {
    return x_of(lines.line(text, line), at - lines.line_start(line));
}

// The selected part of a line; its end of line shows as a narrow space.
void draw_selection(ImDrawList& draw_list, const TextEditor& editor, std::string_view text, const Layout& layout,
                    std::size_t line) {
    const LineIndex& lines = editor.lines();
    const TextRange selection = editor.selection();
    const std::size_t start = lines.line_start(line);
    const std::size_t end = lines.line_end(line);
    const std::size_t from = std::clamp(selection.begin, start, end);
    const std::size_t to = std::clamp(selection.end, start, end);
    const bool line_end_selected = line + 1 < lines.line_count() && selection.begin <= end && selection.end > end;
    if (from == to && !line_end_selected) return;
    const float top = layout.line_top(line);
    const float left = layout.origin.x + x_in_line(lines, text, line, from);
    const float line_end = line_end_selected ? line_width(" ") * 0.5f : 0.0f;
    const float right = layout.origin.x + x_in_line(lines, text, line, to) + line_end;
    draw_list.AddRectFilled(ImVec2(left, top), ImVec2(right, top + layout.line_height),
                            ImGui::GetColorU32(ImGuiCol_TextSelectedBg));
}

// The visible lines only, with the selection and the caret while the user edits.
void draw(const LogMemory& memory, std::string_view text, const Layout& layout, const OutputLogOptions& options) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImDrawList& draw_list = *window->DrawList;
    const ImRect clip = window->ClipRect;
    ImRect background = layout.box;
    background.ClipWithFull(clip);
    draw_list.AddRectFilled(background.Min, background.Max, to_u32(options.background));

    const TextEditor& editor = memory.editor;
    const LineIndex& lines = editor.lines();
    const std::size_t first = layout.line_at(clip.Min.y, lines.line_count());
    const std::size_t last = std::min(layout.line_at(clip.Max.y, lines.line_count()) + 1, lines.line_count());
    const ImU32 color = to_u32(options.text_color);
    for (std::size_t line = first; line < last; ++line) {
        if (memory.editing) draw_selection(draw_list, editor, text, layout, line);
        draw_line(draw_list, ImVec2(layout.origin.x, layout.line_top(line)), color, lines.line(text, line), clip.Min.x,
                  clip.Max.x);
    }
    const std::size_t caret_line = lines.line_of(editor.caret());
    if (!memory.editing || caret_line < first || caret_line >= last) return;
    const float x = std::floor(layout.origin.x + x_in_line(lines, text, caret_line, editor.caret())) + 0.5f;
    const float top = layout.line_top(caret_line);
    draw_list.AddLine(ImVec2(x, top), ImVec2(x, top + layout.line_height), color);
}

// Scrolls the window by `lines`, and then the least that brings the caret with the padding around it
// into view.
void scroll_with_caret(const TextEditor& editor, std::string_view text, const Layout& layout, long lines) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const LineIndex& index = editor.lines();
    const std::size_t line = index.line_of(editor.caret());
    const float x = layout.origin.x + x_in_line(index, text, line, editor.caret());
    const float top = layout.line_top(line);
    const ImRect& view = window->InnerRect;
    // Each axis: how far the view moves, from what it moves anyway.
    const auto reveal = [](float shift, float low, float high, float view_low, float view_high) {
        if (low - shift < view_low) return low - view_low;
        if (high - shift > view_high) return high - view_high;
        return shift;
    };
    const float down = reveal(static_cast<float>(lines) * layout.line_height, top - padding.y,
                              top + layout.line_height + padding.y, view.Min.y, view.Max.y);
    const float right = reveal(0.0f, x - padding.x, x + padding.x, view.Min.x, view.Max.x);
    if (down != 0.0f) ImGui::SetScrollY(window, window->Scroll.y + down);
    if (right != 0.0f) ImGui::SetScrollX(window, window->Scroll.x + right);
}

enum class OutsideChange { None, Appended, Replaced };

// Takes in what changed the text elsewhere, as its owner says.
OutsideChange take_in_change(LogMemory& memory, std::string_view text, std::uint64_t replacements) {
    if (replacements != memory.replacements) {
        memory.replacements = replacements;
        memory.editor.reset(text);
        return OutsideChange::Replaced;
    }
    return memory.editor.appended(text) ? OutsideChange::Appended : OutsideChange::None;
}

// Output appended while the view shows the end of the log is seen at the lines' start, however far
// the user scrolled sideways before it came; so is another text. The toolkit scrolls a window, to the
// new end of a sticking area as to the lines' start, only as it begins it: the next frame shows it.
void follow_change(OutsideChange change) {
    if (change == OutsideChange::None) return;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const bool showing_end = window->Scroll.y >= window->ScrollMax.y - 1.0f;
    if ((change == OutsideChange::Replaced || showing_end) && window->Scroll.x != 0.0f) {
        ImGui::SetScrollX(window, 0.0f);
    }
    request_repaint();
}

}  // namespace

void output_log(std::string_view id, std::string& text, const OutputLogOptions& options) {
    detail::before_item(0.0f);
    ImGui::PushFont(font(FontStyle::Monospace));
    const std::string label = "##" + std::string(id);
    const ImGuiID widget_id = ImGui::GetID(label.c_str());
    LogMemory& memory = memory_for(widget_id);
    follow_change(take_in_change(memory, text, options.replacements));
    follow_activity(memory, widget_id);

    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float line_height = ImGui::GetFontSize();
    KeysOutcome keys;
    if (ImGui::GetActiveID() == widget_id) {
        claim_keyboard();
        const float view_height = ImGui::GetCurrentWindow()->InnerRect.GetHeight();
        const long page_lines = std::max(1L, static_cast<long>(view_height / line_height) - 1);
        keys = take_keys(memory.editor, text, page_lines);
        if (keys.escape) stop_editing(memory);
    }

    // Laid out after the keys, so the lines Enter adds take their room in this frame.
    const LineIndex& lines = memory.editor.lines();
    const std::size_t rows = std::max(lines.line_count(), static_cast<std::size_t>(std::max(options.min_rows, 1)));
    const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, lines.widest() + style.FramePadding.x * 2.0f),
                      static_cast<float>(rows) * line_height + style.FramePadding.y * 2.0f);
    const Layout layout{.box = ImRect(top_left, ImVec2(top_left.x + size.x, top_left.y + size.y)),
                        .origin = ImVec2(top_left.x + style.FramePadding.x, top_left.y + style.FramePadding.y),
                        .line_height = line_height};
    ImGui::ItemSize(layout.box);
    const bool shown = ImGui::ItemAdd(layout.box, widget_id);
    const bool dragged = take_mouse(memory, text, widget_id, layout);
    if (shown) draw(memory, text, layout, options);
    if ((keys.caret_moved || dragged) && memory.editing) {
        scroll_with_caret(memory.editor, text, layout, keys.scroll_lines);
    }

    ImGui::PopFont();
    record_last_item(ItemKind::TextArea, id, text);
}

}  // namespace ui
