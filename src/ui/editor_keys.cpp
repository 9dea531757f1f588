#include "ui/editor_keys.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace ui {
namespace {

struct MotionKey {
    ImGuiKey key;
    Motion plain;
    Motion with_ctrl;
};
constexpr MotionKey kMotionKeys[] = {
    {ImGuiKey_LeftArrow, Motion::CharacterLeft, Motion::WordLeft},
    {ImGuiKey_RightArrow, Motion::CharacterRight, Motion::WordRight},
    {ImGuiKey_Home, Motion::LineStart, Motion::TextStart},
    {ImGuiKey_End, Motion::LineEnd, Motion::TextEnd},
};

bool pressed(ImGuiKey key) { return ImGui::IsKeyPressedMap(key); }

// A character the user typed, as the toolkit's fields let it in: no control characters (Enter comes as
// a key) and none of the private-use ones some systems send for function keys.
bool typed_character(ImWchar c) { return c >= 0x20 && c != 0x7F && !(c >= 0xE000 && c <= 0xF8FF); }

bool take_typed_characters(TextEditor& editor, std::string& text) {
    ImGuiIO& io = ImGui::GetIO();
    std::string typed;
    // Ctrl+Alt is AltGr on some keyboards, which types characters.
    if (!io.KeyCtrl || io.KeyAlt) {
        for (const ImWchar c : io.InputQueueCharacters) {
            char utf8[5];
            if (typed_character(c)) typed += ImTextCharToUtf8(utf8, c);
        }
    }
    io.InputQueueCharacters.resize(0);
    if (typed.empty()) return false;
    editor.insert(text, typed);
    return true;
}

// The clipboard takes C strings, which a NUL would end. Each NUL goes over as U+FFFD, the character the
// log shows for it, so the clipboard holds all that a Cut takes away.
std::string clipboard_text(std::string_view selected) {
    std::string text;
    text.reserve(selected.size());
    for (const char c : selected) {
        if (c == '\0') {
            text += "\xEF\xBF\xBD";
        } else {
            text += c;
        }
    }
    return text;
}

void copy(const TextEditor& editor, std::string_view text) {
    if (!editor.selection().empty()) ImGui::SetClipboardText(clipboard_text(editor.selected(text)).c_str());
}

// One key per frame, the first of those pressed in this order.
KeysOutcome take_key(TextEditor& editor, std::string& text, long page_lines) {
    const ImGuiIO& io = ImGui::GetIO();
    const bool shift = io.KeyShift;
    const bool ctrl_only = io.KeyMods == ImGuiKeyModFlags_Ctrl;
    const bool shift_only = io.KeyMods == ImGuiKeyModFlags_Shift;
    for (const MotionKey& key : kMotionKeys) {
        if (!pressed(key.key)) continue;
        editor.move(text, io.KeyCtrl ? key.with_ctrl : key.plain, shift);
        return {.caret_moved = true};
    }
    if (pressed(ImGuiKey_UpArrow) || pressed(ImGuiKey_DownArrow)) {
        editor.move_lines(text, pressed(ImGuiKey_UpArrow) ? -1 : 1, shift);
    } else if (pressed(ImGuiKey_PageUp) || pressed(ImGuiKey_PageDown)) {
        const long lines = pressed(ImGuiKey_PageUp) ? -page_lines : page_lines;
        editor.move_lines(text, lines, shift);
        return {.caret_moved = true, .scroll_lines = lines};
    } else if ((ctrl_only && pressed(ImGuiKey_X)) || (shift_only && pressed(ImGuiKey_Delete))) {
        copy(editor, text);
        editor.cut(text);
    } else if ((ctrl_only && pressed(ImGuiKey_C)) || (ctrl_only && pressed(ImGuiKey_Insert))) {
        copy(editor, text);
        // Copying moves nothing: a log scrolled away from the caret stays where it is.
        return {};
    } else if ((ctrl_only && pressed(ImGuiKey_V)) || (shift_only && pressed(ImGuiKey_Insert))) {
        if (const char* pasted = ImGui::GetClipboardText()) editor.insert(text, pasted);
    } else if (pressed(ImGuiKey_Delete)) {
        editor.erase(text, io.KeyCtrl ? Deletion::WordAfter : Deletion::CharacterAfter);
    } else if (pressed(ImGuiKey_Backspace)) {
        editor.erase(text, io.KeyCtrl ? Deletion::WordBefore : Deletion::CharacterBefore);
    } else if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter)) {
        editor.insert(text, "\n");
    } else if (ctrl_only && pressed(ImGuiKey_Z)) {
        editor.undo(text);
    } else if ((ctrl_only && pressed(ImGuiKey_Y)) ||
               (io.KeyMods == (ImGuiKeyModFlags_Ctrl | ImGuiKeyModFlags_Shift) && pressed(ImGuiKey_Z))) {
        editor.redo(text);
    } else if (ctrl_only && pressed(ImGuiKey_A)) {
        editor.select_all(text);
    } else if (pressed(ImGuiKey_Escape)) {
        return {.escape = true};
    } else {
        return {};
    }
    return {.caret_moved = true};
}

}  // namespace

KeysOutcome take_keys(TextEditor& editor, std::string& text, long page_lines) {
    const bool typed = take_typed_characters(editor, text);
    KeysOutcome outcome = take_key(editor, text, page_lines);
    outcome.caret_moved = outcome.caret_moved || typed;
    return outcome;
}

}  // namespace ui
