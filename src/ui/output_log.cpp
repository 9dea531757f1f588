#include "ui/output_log.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ui/fonts.h"
#include "ui/layout_scope.h"
#include "ui/recorder.h"

namespace ui {
namespace {

// The end of a text as it was seen, to tell later whether the text has only grown since.
struct TextMark {
    static constexpr std::size_t kTailLength = 64;

    std::size_t size = 0;
    std::string tail;

    static TextMark of(std::string_view text) {
        const std::size_t tail_length = std::min(text.size(), kTailLength);
        return {text.size(), std::string(text.substr(text.size() - tail_length))};
    }

    bool extended_by(std::string_view text) const {
        return text.size() >= size && text.substr(size - tail.size(), tail.size()) == tail;
    }
};

// Whether a byte starts a character that the toolkit's editor cannot hold as it is: it keeps 16-bit
// characters and ends its text at a NUL, so editing such a text would change it beyond the user's edit.
bool starts_lossy_character(unsigned char byte) { return byte == 0 || byte >= 0xF0; }

// Where each line starts. Kept up to date by reading only what was appended since the last frame.
class LineIndex {
public:
    void update(std::string_view text) {
        std::size_t from = 0;
        if (seen_ && seen_->extended_by(text)) {
            from = seen_->size;
        } else {
            starts_.assign(1, 0);
            lossy_characters_ = 0;
        }
        for (std::size_t at = from; at < text.size();) {
            const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
            if (!found) break;
            at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1;
            starts_.push_back(at);
        }
        const auto lossy = [](char c) { return starts_lossy_character(static_cast<unsigned char>(c)); };
        lossy_characters_ += static_cast<std::size_t>(std::ranges::count_if(text.substr(from), lossy));
        seen_ = TextMark::of(text);
    }

    // After an edit anywhere in the text.
    void forget() { seen_.reset(); }

    std::size_t line_count() const { return starts_.size(); }

    bool has_lossy_characters() const { return lossy_characters_ > 0; }

    std::string_view line(std::string_view text, std::size_t index) const {
        const std::size_t begin = starts_[index];
        const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] - 1 : text.size();
        return text.substr(begin, end - begin);
    }

private:
    std::vector<std::size_t> starts_{0};
    std::size_t lossy_characters_ = 0;
    std::optional<TextMark> seen_;
};

struct LogMemory {
    LineIndex lines;
    // The text as it stood when the toolkit's edit copy last matched it; present while the user edits.
    std::optional<TextMark> handed_over;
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

// The toolkit's undo history holds positions and characters of the text as the field last changed it;
// applied to a text changed from outside since, it would undo into characters that are not there.
void forget_undo_history(ImGuiInputTextState& edit) {
    ImStb::StbUndoState& history = edit.Stb.undostate;
    history.undo_point = 0;
    history.undo_char_point = 0;
    history.redo_point = STB_TEXTEDIT_UNDOSTATECOUNT;
    history.redo_char_point = STB_TEXTEDIT_UNDOCHARCOUNT;
}

// Whether the toolkit's own copy still holds `text`, character for character.
bool edit_holds(const ImGuiInputTextState& edit, std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    int index = 0;
    while (at < end) {
        unsigned int character = 0;
        at += ImTextCharFromUtf8(&character, at, end);
        if (index == edit.CurLenW || edit.TextW[index] != character) return false;
        ++index;
    }
    return index == edit.CurLenW;
}

// A click into the field takes up the toolkit's last edit of it again, undo history included; the
// history stays only while the text is still the one that edit left.
void take_up_edit(ImGuiID id, std::string_view text) {
    ImGuiInputTextState* edit = ImGui::GetInputTextState(id);
    if (edit && !edit_holds(*edit, text)) forget_undo_history(*edit);
}

// Adds `added` to the end of the toolkit's own copy of the text being edited, and to the text it goes
// back to on Escape, so neither the edit nor the new text is lost.
void append_to_edit(ImGuiInputTextState& edit, std::string_view added) {
    // Undo stops at text merged in from outside, as at any other change from outside.
    forget_undo_history(edit);
    const char* begin = added.data();
    const char* end = begin + added.size();
    const int characters = ImTextCountCharsFromUtf8(begin, end);
    if (edit.TextW.Size < edit.CurLenW + characters + 1) edit.TextW.resize(edit.CurLenW + characters + 1);
    ImWchar* tail = edit.TextW.Data + edit.CurLenW;
    const int written = ImTextStrFromUtf8(tail, characters + 1, begin, end);
    edit.CurLenA += ImTextCountUtf8BytesFromStr(tail, tail + written);
    edit.CurLenW += written;

    ImVector<char>& initial = edit.InitialTextA;
    const int initial_length = std::max(initial.Size - 1, 0);
    initial.resize(initial_length + static_cast<int>(added.size()) + 1);
    std::memcpy(initial.Data + initial_length, begin, added.size());
    initial.Data[initial.Size - 1] = '\0';
}

// The toolkit takes a copy of the text when editing starts and from then on writes that copy back
// each frame; text appended meanwhile is handed to the copy first.
void hand_over_appended_text(ImGuiID id, std::string_view text, LogMemory& memory) {
    ImGuiInputTextState* edit = ImGui::GetInputTextState(id);
    if (ImGui::GetActiveID() != id || !edit || !memory.handed_over) return;
    if (!memory.handed_over->extended_by(text)) {
        // Replaced from outside: that text wins and editing starts afresh from it.
        ImGui::ClearActiveID();
        return;
    }
    if (text.size() > memory.handed_over->size) append_to_edit(*edit, text.substr(memory.handed_over->size));
}

// What the toolkit's field shows when not being edited, drawn line by line for the visible part only.
// It draws into the same child window as the toolkit's field, so that window is under the pointer
// when the first click comes and the field takes it as its own.
void draw_visible_lines(const std::string& label, ImGuiID id, std::string_view text, const LineIndex& lines,
                        ImVec2 size) {
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::BeginGroup();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, style.Colors[ImGuiCol_FrameBg]);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, style.FrameRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, style.FrameBorderSize);
    const bool visible = ImGui::BeginChildEx(label.c_str(), id, size, true, ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    if (visible) {
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        const ImVec2 start = window->DC.CursorPos;
        const ImVec2 origin(start.x + style.FramePadding.x, start.y + style.FramePadding.y);
        const float line_height = ImGui::GetFontSize();
        const auto line_at = [&](float y) {
            const float line = std::floor((y - origin.y) / line_height);
            return static_cast<std::size_t>(std::clamp(line, 0.0f, static_cast<float>(lines.line_count())));
        };
        const std::size_t first = line_at(window->ClipRect.Min.y);
        const std::size_t last = std::min(line_at(window->ClipRect.Max.y) + 1, lines.line_count());
        const ImU32 color = ImGui::GetColorU32(ImGuiCol_Text);
        for (std::size_t index = first; index < last; ++index) {
            const std::string_view line = lines.line(text, index);
            const ImVec2 at(origin.x, origin.y + static_cast<float>(index) * line_height);
            window->DrawList->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, color, line.data(),
                                      line.data() + line.size());
        }
        if (ImGui::IsWindowHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
        ImGui::SetCursorScreenPos(origin);
        ImGui::Dummy(ImVec2(size.x, static_cast<float>(lines.line_count()) * line_height + style.FramePadding.y));
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

ImU32 to_u32(Color c) { return IM_COL32(c.r, c.g, c.b, c.a); }

}  // namespace

void output_log(std::string_view id, std::string& text, const OutputLogOptions& options) {
    detail::before_item(0.0f);
    ImGui::PushFont(font(FontStyle::Monospace));
    ImGui::PushStyleColor(ImGuiCol_Text, to_u32(options.text_color));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, to_u32(options.background));

    const std::string label = "##" + std::string(id);
    const ImGuiID widget_id = ImGui::GetID(label.c_str());
    LogMemory& memory = memory_for(widget_id);
    memory.lines.update(text);
    const std::size_t rows = std::max(memory.lines.line_count(), static_cast<std::size_t>(options.min_rows));
    const ImVec2 size(ImGui::GetContentRegionAvail().x,
                      static_cast<float>(rows) * ImGui::GetFontSize() + ImGui::GetStyle().FramePadding.y * 2.0f);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    // Such a text is shown and can be copied, but the toolkit's editor would change more than the edit.
    const bool read_only = memory.lines.has_lossy_characters();
    if (!read_only) hand_over_appended_text(widget_id, text, memory);

    // The toolkit's field reads the whole text every frame; it is drawn only while the user edits or
    // clicks into it.
    const bool clicked = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                         ImGui::IsMouseHoveringRect(top_left, ImVec2(top_left.x + size.x, top_left.y + size.y));
    if (ImGui::GetActiveID() == widget_id || clicked) {
        if (ImGui::GetActiveID() != widget_id) take_up_edit(widget_id, text);
        const ImGuiInputTextFlags flags = read_only ? ImGuiInputTextFlags_ReadOnly : ImGuiInputTextFlags_None;
        if (ImGui::InputTextMultiline(label.c_str(), &text, size, flags)) memory.lines.forget();
    } else {
        draw_visible_lines(label, widget_id, text, memory.lines, size);
    }
    if (ImGui::GetActiveID() == widget_id) {
        memory.handed_over = TextMark::of(text);
    } else {
        memory.handed_over.reset();
    }

    ImGui::PopStyleColor(2);
    ImGui::PopFont();
    record_last_item(ItemKind::TextArea, id, text);
}

}  // namespace ui
