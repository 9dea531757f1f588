#include "support/desktop_input.h"

#include <windows.h>

#include <iterator>

#include "platform/utf16.h"
#include "platform/windows_error.h"

namespace {

Result<HWND> find_window(const std::string& title) {
    const HWND window = FindWindowW(nullptr, to_utf16(title).c_str());
    if (!window) return std::unexpected("no window titled " + title);
    return window;
}

}  // namespace

Result<void> move_pointer_to(const std::string& window_title, int x, int y) {
    const auto window = find_window(window_title);
    if (!window) return std::unexpected(window.error());
    POINT point{x, y};
    if (!ClientToScreen(*window, &point) || !SetCursorPos(point.x, point.y)) return std::unexpected(last_windows_error());
    return {};
}

Result<void> click_quickly(const std::string& window_title) {
    const auto window = find_window(window_title);
    if (!window) return std::unexpected(window.error());
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    if (SendInput(2, inputs, sizeof(INPUT)) != 2) return std::unexpected(last_windows_error());
    return {};
}

Result<void> select_all_and_delete_quickly(const std::string& window_title) {
    const auto window = find_window(window_title);
    if (!window) return std::unexpected(window.error());
    const struct {
        WORD key;
        bool up;
    } taps[] = {{VK_CONTROL, false}, {'A', false}, {'A', true}, {VK_CONTROL, true}, {VK_BACK, false}, {VK_BACK, true}};
    INPUT inputs[std::size(taps)] = {};
    for (std::size_t i = 0; i < std::size(taps); ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = taps[i].key;
        inputs[i].ki.dwFlags = taps[i].up ? KEYEVENTF_KEYUP : 0;
    }
    if (SendInput(std::size(inputs), inputs, sizeof(INPUT)) != std::size(inputs)) {
        return std::unexpected(last_windows_error());
    }
    return {};
}

Result<void> ask_window_to_close(const std::string& window_title) {
    const auto window = find_window(window_title);
    if (!window) return std::unexpected(window.error());
    if (!PostMessageW(*window, WM_CLOSE, 0, 0)) return std::unexpected(last_windows_error());
    return {};
}
