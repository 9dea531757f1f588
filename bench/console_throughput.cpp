// Time until the last of 1,000,000 lines of 20 bytes that a child prints is in the console's log,
// against the same child writing into `wc -l`. The log is taken in by headless frames of the Console
// view drawn as the window draws them while output floods in: each frame draws the grown log, and the
// next one starts the pause after its end, as the window's cap on continuous frames has it.
// Usage: console_throughput [pause between frames in ms, default 16, the window's]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "console/console_process.h"
#include "headless_console.h"
#include "numbered_lines.h"
#include "platform/process.h"

namespace {

constexpr int kRuns = 5;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double into_wc(const std::string& child) {
    const auto start = Clock::now();
    const auto counted = run_and_collect(ProcessSpec{
        .program = "/bin/sh",
        .arguments = {"-c", "\"$0\" | wc -l", child},
    });
    const double elapsed = seconds_since(start);
    if (!counted || std::atoi(counted->stdout_bytes.c_str()) != kNumberedLines) {
        std::fprintf(stderr, "the wc -l run failed\n");
        std::exit(1);
    }
    return elapsed;
}

double into_console(const std::string& child, std::chrono::milliseconds pause) {
    HeadlessConsole console;
    AppState& state = console.state;
    const auto start = Clock::now();
    auto process = spawn_console_process(child, {}, std::filesystem::current_path().string());
    if (!process) {
        std::fprintf(stderr, "could not start the child: %s\n", process.error().c_str());
        std::exit(1);
    }
    state.console_process = std::move(*process);
    const std::string last_line = numbered_line(kNumberedLines - 1);
    while (true) {
        // Only the newly appended text is searched, as a frame would not rescan the whole log either.
        const std::size_t searched_from = state.output_log.size() - std::min(state.output_log.size(), last_line.size());
        console.driver.frame();
        if (state.output_log.find(last_line, searched_from) != std::string::npos) break;
        if (!state.console_process) {
            std::fprintf(stderr, "the child ended before its last line was logged\n");
            std::exit(1);
        }
        std::this_thread::sleep_for(pause);
    }
    const double elapsed = seconds_since(start);
    // Every line has the same length, so the last one ends at a known place when none is lost.
    const std::size_t lines_size = static_cast<std::size_t>(kNumberedLines) * last_line.size();
    if (state.output_log.size() < lines_size ||
        state.output_log.compare(lines_size - last_line.size(), last_line.size(), last_line) != 0) {
        std::fprintf(stderr, "the log does not hold every line\n");
        std::exit(1);
    }
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    ignore_broken_pipe_signal();
    const std::chrono::milliseconds pause(argc > 1 ? std::atoi(argv[1]) : 16);
    const std::string child =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "print_numbered_lines").string();

    std::vector<double> wc_times;
    std::vector<double> console_times;
    for (int run = 0; run < kRuns; ++run) {
        wc_times.push_back(into_wc(child));
        console_times.push_back(into_console(child, pause));
    }
    const double wc = median(wc_times);
    const double console = median(console_times);
    std::printf("%d lines of 20 bytes, median of %d runs, the Console view drawn with %lld ms between frames\n",
                kNumberedLines, kRuns, static_cast<long long>(pause.count()));
    std::printf("into wc -l:          %8.1f ms\n", wc * 1000);
    std::printf("into the console log: %7.1f ms\n", console * 1000);
    std::printf("ratio:                %7.2f (goal below 2)\n", console / wc);
}
