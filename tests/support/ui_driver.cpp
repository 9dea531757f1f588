#include "support/ui_driver.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cctype>
#include <cstdint>

#include "ui/fonts.h"
#include "ui/input_handover.h"
#include "ui/input_state.h"
#include "ui/scale.h"

namespace {

// The driver's key codes are the toolkit's own key indices; the modifiers' codes follow them.
constexpr int kCtrlKey = ImGuiKey_COUNT;
constexpr int kShiftKey = ImGuiKey_COUNT + 1;

int letter_key(UiDriver::Shortcut shortcut) {
    switch (shortcut) {
        case UiDriver::Shortcut::SelectAll: return ImGuiKey_A;
        case UiDriver::Shortcut::Copy: return ImGuiKey_C;
        case UiDriver::Shortcut::Cut: return ImGuiKey_X;
        case UiDriver::Shortcut::Paste: return ImGuiKey_V;
        case UiDriver::Shortcut::Undo: return ImGuiKey_Z;
        case UiDriver::Shortcut::Redo: return ImGuiKey_Y;
    }
    return ImGuiKey_A;
}

int key_of(UiDriver::Key key) {
    switch (key) {
        case UiDriver::Key::Left: return ImGuiKey_LeftArrow;
        case UiDriver::Key::Right: return ImGuiKey_RightArrow;
        case UiDriver::Key::Up: return ImGuiKey_UpArrow;
        case UiDriver::Key::Down: return ImGuiKey_DownArrow;
        case UiDriver::Key::Home: return ImGuiKey_Home;
        case UiDriver::Key::End: return ImGuiKey_End;
        case UiDriver::Key::PageUp: return ImGuiKey_PageUp;
        case UiDriver::Key::PageDown: return ImGuiKey_PageDown;
        case UiDriver::Key::Delete: return ImGuiKey_Delete;
        case UiDriver::Key::Backspace: return ImGuiKey_Backspace;
    }
    return ImGuiKey_LeftArrow;
}

// The key that types `c`: the toolkit's own key where it has one, else a code past those of the modifiers.
int typed_key(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'a': return ImGuiKey_A;
        case 'c': return ImGuiKey_C;
        case 'v': return ImGuiKey_V;
        case 'x': return ImGuiKey_X;
        case 'y': return ImGuiKey_Y;
        case 'z': return ImGuiKey_Z;
        case ' ': return ImGuiKey_Space;
    }
    if (!std::isalnum(static_cast<unsigned char>(c))) ADD_FAILURE() << "cannot type " << c;
    return kShiftKey + 1 + std::toupper(static_cast<unsigned char>(c));
}

}  // namespace

UiDriver::UiDriver(std::function<void()> draw, float scale)
    : draw_(std::move(draw)), input_({{kCtrlKey, ui::Modifier::Ctrl}, {kShiftKey, ui::Modifier::Shift}}) {
    ImGui::CreateContext();
    ui::set_scale(scale);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1024.0f * scale, 768.0f * scale);
    io.DeltaTime = 1.0f / 60.0f;
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
    for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = key;
    io.ClipboardUserData = this;
    io.SetClipboardTextFn = [](void* driver, const char* text) { static_cast<UiDriver*>(driver)->clipboard_ = text; };
    io.GetClipboardTextFn = [](void* driver) { return static_cast<UiDriver*>(driver)->clipboard_.c_str(); };
    ui::load_fonts();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // As the renderer uploads the atlas and the shell then frees its pixels.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    ui::release_uploaded_font_pixels();
    ui::set_item_recording(true);
    // Nothing a test drew earlier counts as a request of this driver's frames.
    ui::take_repaint_request();
}

UiDriver::~UiDriver() {
    ui::set_item_recording(false);
    ui::clear_recorded_items();
    ImGui::DestroyContext();
    ui::set_scale(1.0f);
}

void UiDriver::frame() {
    // As the window shell hands over input, lays out and ends every frame.
    ui::hand_over_input(input_);
    ui::settle_layout([&] {
        ui::clear_recorded_items();
        ImGui::NewFrame();
        draw_();
        ui::follow_input_with_frame();
        ImGui::Render();
    });
    items_ = ui::recorded_items();
    repaint_request_ = ui::take_repaint_request();
}

void UiDriver::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void UiDriver::set_frame_time(double seconds) { ImGui::GetIO().DeltaTime = static_cast<float>(seconds); }

void UiDriver::set_display_size(float width, float height) { ImGui::GetIO().DisplaySize = ImVec2(width, height); }

const ui::DrawnItem* UiDriver::find(std::string_view label, int nth) const {
    for (const ui::DrawnItem& item : items_) {
        if (item.label == label && nth-- == 0) return &item;
    }
    return nullptr;
}

std::vector<std::string> UiDriver::labels(ui::ItemKind kind) const {
    std::vector<std::string> found;
    for (const ui::DrawnItem& item : items_) {
        if (item.kind == kind) found.push_back(item.label);
    }
    return found;
}

std::optional<std::pair<float, float>> UiDriver::centre_of(std::string_view label, int nth) const {
    const ui::DrawnItem* item = find(label, nth);
    if (!item) {
        ADD_FAILURE() << "no item labelled \"" << label << "\" in the last frame";
        return std::nullopt;
    }
    return std::pair{(item->rect.min_x + item->rect.max_x) * 0.5f, (item->rect.min_y + item->rect.max_y) * 0.5f};
}

void UiDriver::click(std::string_view label, int nth) {
    if (const auto centre = centre_of(label, nth)) click_at(centre->first, centre->second);
}

void UiDriver::move_mouse(float x, float y) {
    ImGui::GetIO().MousePos = ImVec2(x, y);
    frame();
}

void UiDriver::press_button() {
    ImGuiIO& io = ImGui::GetIO();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
}

void UiDriver::click_at(float x, float y, Held held) {
    move_mouse(x, y);
    hold(held);
    press_button();
    hold({});
}

void UiDriver::double_click_at(float x, float y) {
    move_mouse(x, y);
    press_button();
    press_button();
}

void UiDriver::drag(float from_x, float from_y, float to_x, float to_y) {
    ImGuiIO& io = ImGui::GetIO();
    move_mouse(from_x, from_y);
    io.MouseDown[0] = true;
    frame();
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        const float t = static_cast<float>(step) / kSteps;
        move_mouse(from_x + (to_x - from_x) * t, from_y + (to_y - from_y) * t);
    }
    io.MouseDown[0] = false;
    frame();
}

void UiDriver::scroll_wheel(float x, float y, float notches, Held held) {
    move_mouse(x, y);
    hold(held);
    ImGui::GetIO().MouseWheel = notches;
    frame();
    ImGui::GetIO().MouseWheel = 0.0f;
    frame();
    hold({});
}

void UiDriver::type(std::string_view text) {
    ImGui::GetIO().AddInputCharactersUTF8(std::string(text).c_str());
    frame();
}

void UiDriver::press_enter() { press(ImGuiKey_Enter); }

void UiDriver::press_keypad_enter() { press(ImGuiKey_KeyPadEnter); }

void UiDriver::press_escape() { press(ImGuiKey_Escape); }

void UiDriver::press_backspace() { press_key(Key::Backspace); }

void UiDriver::press_shortcut(Shortcut shortcut) {
    hold({.ctrl = true});
    press(letter_key(shortcut));
    hold({});
}

void UiDriver::press_key(Key key, Held held) {
    hold(held);
    press(key_of(key));
    hold({});
}

void UiDriver::hold(Held held) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = held.shift;
    io.KeyCtrl = held.ctrl;
}

void UiDriver::press(int key) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[key] = true;
    frame();
    io.KeysDown[key] = false;
    frame();
}

void UiDriver::queue_key(Key key, Held held) { queue_tap(key_of(key), held); }

void UiDriver::queue_shortcut(Shortcut shortcut) { queue_tap(letter_key(shortcut), {.ctrl = true}); }

void UiDriver::queue_roll(Shortcut shortcut, Key next) {
    input_.key(kCtrlKey, true);
    input_.key(letter_key(shortcut), true);
    input_.key(key_of(next), true);
    input_.key(letter_key(shortcut), false);
    input_.key(key_of(next), false);
    input_.key(kCtrlKey, false);
}

void UiDriver::queue_text(std::string_view text) {
    const std::string characters(text);
    const char* end = characters.c_str() + characters.size();
    for (const char* at = characters.c_str(); at < end;) {
        unsigned int c = 0;
        at += ImTextCharFromUtf8(&c, at, end);
        input_.character(c);
    }
}

void UiDriver::queue_typing(std::string_view text) {
    for (const char c : text) {
        const bool capital = c >= 'A' && c <= 'Z';
        const int key = typed_key(c);
        if (capital) input_.key(kShiftKey, true);
        input_.key(key, true);
        input_.character(static_cast<unsigned char>(c));
        input_.key(key, false);
        if (capital) input_.key(kShiftKey, false);
    }
}

void UiDriver::queue_click(std::string_view label, int nth) {
    const auto centre = centre_of(label, nth);
    if (!centre) return;
    input_.pointer(centre->first, centre->second);
    input_.button(ImGuiMouseButton_Left, true);
    input_.button(ImGuiMouseButton_Left, false);
}

void UiDriver::queue_tap(int key, Held held) {
    if (held.ctrl) input_.key(kCtrlKey, true);
    if (held.shift) input_.key(kShiftKey, true);
    input_.key(key, true);
    input_.key(key, false);
    if (held.shift) input_.key(kShiftKey, false);
    if (held.ctrl) input_.key(kCtrlKey, false);
}

void UiDriver::take_queued_input() {
    // Far more than any test queues: one frame per event at most.
    constexpr int kMaxFrames = 100;
    for (int frames = 0; !input_.empty(); ++frames) {
        if (frames == kMaxFrames || (frames > 0 && !repaint_request_)) {
            ADD_FAILURE() << "input is left in the queue and no frame is asked for to take it";
            return;
        }
        frame();
    }
    frame();
}
