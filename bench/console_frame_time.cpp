// Frame time of the Console view drawing a 1,000,000-line output log, headless: the median of many
// frames while the log is only shown, while output keeps arriving, and while the user edits it.
//   build/bench/console_frame_time

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/frame.h"
#include "support/ui_driver.h"
#include "ui/recorder.h"

namespace {

constexpr int kLogLines = 1'000'000;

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

template <class BeforeFrame>
double median_frame_ms(UiDriver& driver, int frames, BeforeFrame&& before_frame) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        before_frame(i);
        const auto start = std::chrono::steady_clock::now();
        driver.frame();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

}  // namespace

int main() {
    AppState state;
    state.view = View::Console;
    state.output_log = numbered_lines(0, kLogLines);
    UiDriver driver([&] { update(state); });
    // Recording copies every drawn text, the whole log included; the program never records.
    ui::set_item_recording(false);
    const double first = median_frame_ms(driver, 1, [](int) {});
    driver.frames(2);

    const double shown = median_frame_ms(driver, 200, [](int) {});
    int next_line = kLogLines;
    const double growing = median_frame_ms(driver, 200, [&](int) {
        state.output_log += numbered_lines(next_line, 1000);
        next_line += 1000;
    });

    ui::set_item_recording(true);
    driver.frame();
    const ui::DrawnItem* log = driver.find("interactive_console_output");
    const ui::DrawnItem* below = driver.find("Input:");
    ui::set_item_recording(false);
    driver.click_at(log->rect.min_x + 30.0f, below->rect.min_y - 60.0f);
    const double editing = median_frame_ms(driver, 20, [](int) {});

    std::printf("Console view, %d-line output log (%.1f MB), headless, median frame time:\n", kLogLines,
                static_cast<double>(state.output_log.size()) / 1e6);
    std::printf("  first frame, lines indexed:       %7.3f ms\n", first);
    std::printf("  shown:                            %7.3f ms  (goal: below 8 ms)\n", shown);
    std::printf("  with 1,000 new lines every frame: %7.3f ms\n", growing);
    std::printf("  while the user edits the log:     %7.3f ms\n", editing);
    return 0;
}
