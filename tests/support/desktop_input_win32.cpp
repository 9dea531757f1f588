#include "support/desktop_input.h"

#include <windows.h>

#include <cctype>
#include <iterator>
#include <optional>
#include <vector>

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

Result<void> type_then_click_quickly(const std::string& window_title, std::string_view text) {
    const auto window = find_window(window_title);
    if (!window) return std::unexpected(window.error());
    std::vector<INPUT> inputs;
    const auto add_key = [&inputs](WORD key, bool up) {
        INPUT& input = inputs.emplace_back();
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    };
    for (const char c : text) {
        const bool capital = c >= 'A' && c <= 'Z';
        const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c != ' ' && !std::isdigit(static_cast<unsigned char>(c)) && !(upper >= 'A' && upper <= 'Z')) {
            return std::unexpected("cannot type " + std::string(1, c));
        }
        // The virtual keys of letters and digits are the codes of their capitals and digits.
        const WORD key = c == ' ' ? VK_SPACE : static_cast<WORD>(upper);
        if (capital) add_key(VK_SHIFT, false);
        add_key(key, false);
        add_key(key, true);
        if (capital) add_key(VK_SHIFT, true);
    }
    for (const DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
        INPUT& input = inputs.emplace_back();
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
    }
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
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

Result<bool> window_shown(const std::string& window_title) {
    const auto window = find_window(window_title);
    if (!window) return std::unexpected(window.error());
    return IsWindowVisible(*window) != FALSE;
}

Result<WindowImage> capture_window(const std::string& window_title) {
    const auto window = find_window(window_title);
    if (!window) return std::unexpected(window.error());
    RECT client{};
    POINT origin{0, 0};
    if (!GetClientRect(*window, &client) || !ClientToScreen(*window, &origin)) {
        return std::unexpected(last_windows_error());
    }
    WindowImage image{.width = client.right, .height = client.bottom};
    // Read from the screen, where the window's rendering has reached.
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, image.width, image.height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, image.width, image.height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::string bgrx(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, '\0');
    const int rows = copied ? GetDIBits(memory, bitmap, 0, image.height, bgrx.data(), &info, DIB_RGB_COLORS) : 0;
    // Taken before the clean-up calls replace the error.
    std::optional<std::unexpected<std::string>> failure;
    if (rows != image.height) failure = last_windows_error();
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (failure) return *failure;
    image.pixels.reserve(bgrx.size() / 4 * 3);
    for (std::size_t i = 0; i < bgrx.size(); i += 4) {
        image.pixels += bgrx[i + 2];
        image.pixels += bgrx[i + 1];
        image.pixels += bgrx[i];
    }
    return image;
}
