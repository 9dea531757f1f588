// Frame time of the Console view drawing a 1,000,000-line output log, headless: the median of many
// frames while the log is only shown, while output keeps arriving, and while the user edits it; and the
// single frame that takes a click into the log or a select-all. Then the median frame of a log that is
// one line of 2 MB, with the caret at its end.
// Each case runs in a fresh process, the bench started again with the case's name, so that none meets
// the memory and caches an earlier case left behind, as a user meets none of them either.
//   build/bench/console_frame_time [million-lines | long-line]

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless_console.h"
#include "platform/process.h"
#include "ui/recorder.h"

namespace {

constexpr int kLogLines = 1'000'000;
constexpr std::string_view kMillionLines = "million-lines";
constexpr std::string_view kLongLine = "long-line";

// 20 bytes a line, line end included.
std::string numbered_lines(int first, int count) {
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 20);
    char line[32];
    for (int i = first; i < first + count; ++i) {
        std::snprintf(line, sizeof line, "output line %07d\n", i);
        text += line;
    }
    return text;
}

double timed_frame_ms(UiDriver& driver) {
    const auto start = std::chrono::steady_clock::now();
    driver.frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class BeforeFrame>
double median_frame_ms(UiDriver& driver, int frames, BeforeFrame&& before_frame) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        before_frame(i);
        times.push_back(timed_frame_ms(driver));
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

double idle_median_ms(UiDriver& driver, int frames) {
    return median_frame_ms(driver, frames, [](int) {});
}

// A point in the log near its left edge, above the input field; found in a frame that records its items.
std::pair<float, float> point_in_log(UiDriver& driver) {
    ui::set_item_recording(true);
    driver.frame();
    const ui::DrawnItem* log = driver.find("interactive_console_output");
    const ui::DrawnItem* below = driver.find("Input:");
    ui::set_item_recording(false);
    return {log->rect.min_x + 30.0f, below->rect.min_y - 60.0f};
}

// The frame in which the button goes down, then the frame that lets it go.
double click_frame_ms(UiDriver& driver, std::pair<float, float> point) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(point.first, point.second);
    driver.frame();
    io.MouseDown[0] = true;
    const double pressed = timed_frame_ms(driver);
    io.MouseDown[0] = false;
    driver.frame();
    return pressed;
}

// The frame in which the key goes down with Ctrl held, then the frame that lets it go.
double ctrl_key_frame_ms(UiDriver& driver, ImGuiKey key) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = true;
    io.KeysDown[key] = true;
    const double pressed = timed_frame_ms(driver);
    io.KeysDown[key] = false;
    io.KeyCtrl = false;
    driver.frame();
    return pressed;
}

int million_lines() {
    HeadlessConsole console;
    AppState& state = console.state;
    UiDriver& driver = console.driver;
    state.output_log = numbered_lines(0, kLogLines);
    const double first = median_frame_ms(driver, 1, [](int) {});
    driver.frames(2);

    const double shown = idle_median_ms(driver, 200);
    int next_line = kLogLines;
    const auto append_output = [&](int) {
        state.output_log += numbered_lines(next_line, 1000);
        next_line += 1000;
    };
    const double growing = median_frame_ms(driver, 200, append_output);

    const double click = click_frame_ms(driver, point_in_log(driver));
    const double focused = idle_median_ms(driver, 20);
    const auto type_character = [](int) { ImGui::GetIO().AddInputCharacter('x'); };
    const double typing = median_frame_ms(driver, 20, type_character);
    const double growing_while_edited = median_frame_ms(driver, 20, append_output);
    ctrl_key_frame_ms(driver, ImGuiKey_Home);
    // Every byte and line start after the caret moves.
    const double typing_at_top = median_frame_ms(driver, 20, type_character);
    const double select_all = ctrl_key_frame_ms(driver, ImGuiKey_A);
    const double all_selected = idle_median_ms(driver, 20);

    std::printf("Console view, %d-line output log (%.1f MB), headless, median frame time:\n", kLogLines,
                static_cast<double>(state.output_log.size()) / 1e6);
    std::printf("  first frame, lines indexed:       %9.3f ms\n", first);
    std::printf("  shown:                            %9.3f ms  (goal: below 8 ms)\n", shown);
    std::printf("  with 1,000 new lines every frame: %9.3f ms\n", growing);
    std::printf("  the frame of the click into it:   %9.3f ms\n", click);
    std::printf("  clicked into, caret placed:       %9.3f ms\n", focused);
    std::printf("  a character typed every frame:    %9.3f ms\n", typing);
    std::printf("  edited, 1,000 new lines a frame:  %9.3f ms\n", growing_while_edited);
    std::printf("  a character typed at the top:     %9.3f ms\n", typing_at_top);
    std::printf("  the frame of Ctrl+A:              %9.3f ms\n", select_all);
    std::printf("  all selected:                     %9.3f ms\n", all_selected);
    return 0;
}

// Each frame lays the line out from its start up to the caret, and draws it up to the view's right edge.
int long_line() {
    HeadlessConsole console;
    UiDriver& driver = console.driver;
    console.state.output_log = std::string(2'000'000, 'x');
    driver.frames(3);
    click_frame_ms(driver, point_in_log(driver));
    ctrl_key_frame_ms(driver, ImGuiKey_End);
    std::printf("A log of one 2 MB line, caret at its end: %9.3f ms\n", idle_median_ms(driver, 20));
    return 0;
}

bool run_case(const std::string& self, std::string_view name) {
    auto process = start_process(ProcessSpec{
        .program = self,
        .arguments = {std::string(name)},
        .stdout_mode = StreamMode::Inherit,
        .stderr_mode = StreamMode::Inherit,
    });
    if (!process) {
        std::fprintf(stderr, "could not start the %s case: %s\n", std::string(name).c_str(), process.error().c_str());
        return false;
    }
    const auto status = process->wait();
    return status && status->success();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == kMillionLines) return million_lines();
    if (argc == 2 && argv[1] == kLongLine) return long_line();
    if (argc != 1) {
        std::fprintf(stderr, "usage: console_frame_time [%s | %s]\n", kMillionLines.data(), kLongLine.data());
        return 2;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return run_case(self, kMillionLines) && run_case(self, kLongLine) ? 0 : 1;
}
