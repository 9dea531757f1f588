// Time until the last of 1,000,000 lines of 20 bytes that a child prints is in the console's log,
// polled as frames would poll it, against the same child writing into `wc -l`.
// Usage: console_throughput [frame interval in ms, default 16]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "console/console_polling.h"
#include "console/console_process.h"
#include "platform/process.h"

namespace {

constexpr int kLines = 1'000'000;
constexpr int kRuns = 5;
constexpr std::string_view kPrintArgument = "--print-lines";

using Clock = std::chrono::steady_clock;

// "line " and a 14-digit number: 20 bytes with the line feed.
std::string numbered_line(int number) {
    std::string digits = std::to_string(number);
    return "line " + std::string(14 - digits.size(), '0') + digits + "\n";
}

// Written in large blocks, so the child itself costs little next to what reads it.
int print_lines() {
    std::string block;
    for (int i = 0; i < kLines; ++i) {
        block += numbered_line(i);
        if (block.size() >= 65536 || i + 1 == kLines) {
            std::fwrite(block.data(), 1, block.size(), stdout);
            block.clear();
        }
    }
    return 0;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double into_wc(const std::string& self) {
    const auto start = Clock::now();
    const auto counted = run_and_collect(ProcessSpec{
        .program = "/bin/sh",
        .arguments = {"-c", "\"$0\" " + std::string(kPrintArgument) + " | wc -l", self},
    });
    const double elapsed = seconds_since(start);
    if (!counted || std::atoi(counted->stdout_bytes.c_str()) != kLines) {
        std::fprintf(stderr, "the wc -l run failed\n");
        std::exit(1);
    }
    return elapsed;
}

double into_console(const std::string& self, std::chrono::milliseconds frame) {
    AppState state;
    const auto start = Clock::now();
    auto process = spawn_console_process(self, {std::string(kPrintArgument)},
                                         std::filesystem::current_path().string());
    if (!process) {
        std::fprintf(stderr, "could not start the child: %s\n", process.error().c_str());
        std::exit(1);
    }
    state.console_process = std::move(*process);
    const std::string last_line = numbered_line(kLines - 1);
    while (true) {
        const auto next_frame = Clock::now() + frame;
        // Only the newly appended text is searched, as a frame would not rescan the whole log either.
        const std::size_t searched_from = state.output_log.size() - std::min(state.output_log.size(), last_line.size());
        poll_console_process(state);
        if (state.output_log.find(last_line, searched_from) != std::string::npos) break;
        if (!state.console_process) {
            std::fprintf(stderr, "the child ended before its last line was logged\n");
            std::exit(1);
        }
        std::this_thread::sleep_until(next_frame);
    }
    const double elapsed = seconds_since(start);
    // Every line has the same length, so the last one ends at a known place when none is lost.
    const std::size_t lines_size = static_cast<std::size_t>(kLines) * last_line.size();
    if (state.output_log.size() < lines_size ||
        state.output_log.compare(lines_size - last_line.size(), last_line.size(), last_line) != 0) {
        std::fprintf(stderr, "the log does not hold every line\n");
        std::exit(1);
    }
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1] == kPrintArgument) return print_lines();
    ignore_broken_pipe_signal();
    const std::chrono::milliseconds frame(argc > 1 ? std::atoi(argv[1]) : 16);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

    std::vector<double> wc_times;
    std::vector<double> console_times;
    for (int run = 0; run < kRuns; ++run) {
        wc_times.push_back(into_wc(self));
        console_times.push_back(into_console(self, frame));
    }
    const double wc = median(wc_times);
    const double console = median(console_times);
    std::printf("%d lines of 20 bytes, median of %d runs, a frame every %lld ms\n", kLines, kRuns,
                static_cast<long long>(frame.count()));
    std::printf("into wc -l:          %8.1f ms\n", wc * 1000);
    std::printf("into the console log: %7.1f ms\n", console * 1000);
    std::printf("ratio:                %7.2f (goal below 2)\n", console / wc);
}
