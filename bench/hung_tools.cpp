// How long the window waits on the tools it asks, with fake tools that misbehave: a Check Rust and a
// refresh where every tool leaves a program holding its outputs, where one tool hangs, where one
// answers late and leaves a program behind, and where one prints without end (with the peak memory).

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/operations.h"
#include "installer/installation_check.h"
#include "peak_memory.h"
#include "support/fake_tools.h"
#include "support/process_presence.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each tool call of the check and the refresh: the program and its arguments.
const std::vector<std::vector<std::string>> kCalls = {
    {"rustup", "--version"},
    {"rustc", "--version"},
    {"cargo", "--version"},
    {"rustup", "show"},
    {"rustup", "toolchain", "list"},
    {"rustup", "target", "list", "--installed"},
    {"rustup", "component", "list"},
    {"cargo", "install", "--list"},
};

void measure(const char* what, const std::function<void(FakeTools&)>& script, const std::function<void()>& wait) {
    FakeTools tools;
    for (const auto& call : kCalls) tools.on(call.front(), {call.begin() + 1, call.end()}).out("answer\n");
    tools.on_any("server").record_process_id().hang();
    script(tools);
    const auto start = Clock::now();
    wait();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-70s %6.2f s\n", what, seconds);
    for (const std::uint64_t server : tools.process_ids("server")) end_process(server);
}

void check_rust() { (void)check_installation(); }

void refresh() {
    AppState state;
    refresh_environment(state);
}

void every_tool_leaves_a_server(FakeTools& tools) {
    for (const auto& call : kCalls) {
        tools.on(call.front(), {call.begin() + 1, call.end()})
            .out("answer\n")
            .start("server")
            .wait_for_file(tools.process_ids_file("server"))
            .exit(0);
    }
}

}  // namespace

int main() {
    measure("Check Rust, every tool answers at once and leaves a program behind", every_tool_leaves_a_server,
            check_rust);
    measure("Refresh, every tool answers at once and leaves a program behind", every_tool_leaves_a_server, refresh);
    measure("Check Rust, rustup --version hangs", [](FakeTools& tools) { tools.on("rustup", {"--version"}).hang(); },
            check_rust);
    measure(
        "Refresh, rustup show answers after 18 s and leaves a program behind",
        [](FakeTools& tools) {
            tools.on("rustup", {"show"})
                .sleep_ms(18000)
                .out("answer\n")
                .start("server")
                .wait_for_file(tools.process_ids_file("server"));
        },
        refresh);
    measure(
        "Refresh, rustup show prints without end",
        [](FakeTools& tools) { tools.on("rustup", {"show"}).flood("error: looping\n"); }, refresh);
    std::printf("peak memory of the whole run: %.1f MB\n", bench::peak_megabytes());
}
