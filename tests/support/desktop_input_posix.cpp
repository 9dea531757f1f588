#include "support/desktop_input.h"

#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/text.h"

namespace {

// Absolute paths: the tests replace PATH with their fake tools.
Result<std::string> run_desktop_tool(const std::string& program, const std::vector<std::string>& arguments) {
    auto run = run_and_collect(ProcessSpec{.program = program, .arguments = arguments});
    if (!run) return std::unexpected(run.error());
    if (!run->status.success()) return std::unexpected(program + " failed: " + run->stderr_bytes);
    return run->stdout_bytes;
}

Result<std::string> window_id(const std::string& title) {
    auto found = run_desktop_tool("/usr/bin/xdotool", {"search", "--name", "^" + title + "$"});
    if (!found) return found;
    const std::string_view first = first_word(*found);
    if (first.empty()) return std::unexpected("no window titled " + title);
    return std::string(first);
}

// A binary PPM ("P6"): a header of magic, width, height and maximum value, then the pixels.
Result<WindowImage> parse_ppm(const std::string& bytes) {
    std::size_t at = 0;
    const auto next_field = [&]() -> std::string_view {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        const std::size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        return std::string_view(bytes).substr(start, at - start);
    };
    const auto number = [](std::string_view field) {
        int value = 0;
        std::from_chars(field.data(), field.data() + field.size(), value);
        return value;
    };
    if (next_field() != "P6") return std::unexpected("the screenshot is no binary PPM");
    WindowImage image;
    image.width = number(next_field());
    image.height = number(next_field());
    if (number(next_field()) != 255) return std::unexpected("the screenshot has not 8 bits a channel");
    ++at;  // the single whitespace before the pixels
    const std::size_t size = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    if (bytes.size() - at != size) return std::unexpected("the screenshot's pixels do not fill its size");
    image.pixels = bytes.substr(at);
    return image;
}

}  // namespace

Result<void> move_pointer_to(const std::string& window_title, int x, int y) {
    const auto id = window_id(window_title);
    if (!id) return std::unexpected(id.error());
    auto moved = run_desktop_tool("/usr/bin/xdotool",
                                  {"mousemove", "--window", *id, std::to_string(x), std::to_string(y)});
    if (!moved) return std::unexpected(moved.error());
    return {};
}

Result<void> click_quickly(const std::string&) {
    auto clicked = run_desktop_tool("/usr/bin/xdotool", {"click", "1"});
    if (!clicked) return std::unexpected(clicked.error());
    return {};
}

Result<void> select_all_and_delete_quickly(const std::string&) {
    // xdotool types to the window that has the keyboard.
    auto typed = run_desktop_tool("/usr/bin/xdotool", {"key", "--delay", "0", "ctrl+a", "BackSpace"});
    if (!typed) return std::unexpected(typed.error());
    return {};
}

Result<void> type_then_click_quickly(const std::string&, std::string_view text) {
    std::vector<std::string> arguments = {"key", "--delay", "0"};
    for (const char c : text) {
        const bool capital = c >= 'A' && c <= 'Z';
        const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == ' ') {
            arguments.emplace_back("space");
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (lower >= 'a' && lower <= 'z')) {
            arguments.push_back((capital ? "shift+" : "") + std::string(1, lower));
        } else {
            return std::unexpected("cannot type " + std::string(1, c));
        }
    }
    // `key` takes the arguments up to the next command, so the click follows in the same run.
    arguments.insert(arguments.end(), {"click", "1"});
    auto sent = run_desktop_tool("/usr/bin/xdotool", arguments);
    if (!sent) return std::unexpected(sent.error());
    return {};
}

Result<void> ask_window_to_close(const std::string& window_title) {
    // The window manager's close, which reaches the program as the close button's request.
    auto closed = run_desktop_tool("/usr/bin/wmctrl", {"-c", window_title});
    if (!closed) return std::unexpected(closed.error());
    return {};
}

Result<bool> window_shown(const std::string& window_title) {
    // Unlike the other searches, finding none is an answer here; xdotool then exits 1.
    const auto found = run_and_collect(ProcessSpec{
        .program = "/usr/bin/xdotool", .arguments = {"search", "--onlyvisible", "--name", "^" + window_title + "$"}});
    if (!found) return std::unexpected(found.error());
    return !first_word(found->stdout_bytes).empty();
}

Result<WindowImage> capture_window(const std::string& window_title) {
    const auto id = window_id(window_title);
    if (!id) return std::unexpected(id.error());
    auto shot = run_desktop_tool("/usr/bin/import", {"-window", *id, "-depth", "8", "ppm:-"});
    if (!shot) return std::unexpected(shot.error());
    return parse_ppm(*shot);
}
