#include <cstdio>
#include <memory>
#include <stop_token>
#include <utility>

#include "app/app_state.h"
#include "app/frame.h"
#include "common/version.h"
#include "platform/exit_signals.h"
#include "platform/process.h"
#include "shell/window_shell.h"

namespace {

class Tolvane final : public shell::App {
public:
    explicit Tolvane(std::stop_token stop) : state_(AppState::create(std::move(stop))) {}
    void update() override { ::update(state_); }
    void shut_down() override { ::shut_down(state_); }

private:
    AppState state_;
};

}  // namespace

int main() {
    ignore_broken_pipe_signal();
    // Before any thread is started: a logout's SIGTERM or a Ctrl+C then closes the window as its close
    // button does, so the console's programs are ended and the window's state is kept.
    if (const auto taken = take_exit_signals(shell::request_close); !taken) {
        std::fprintf(stderr, "Warning: a signal to end the program will end it at once: %s\n", taken.error().c_str());
    }
    const shell::WindowOptions options{
        .title = kProductName,
        .inner_size = {1024, 768},
        .min_inner_size = {1024, 768},
        .decorated = true,
    };
    const auto result = shell::run_window_shell(
        options, [](std::stop_token stop) { return std::make_unique<Tolvane>(std::move(stop)); });
    if (!result) {
        std::fprintf(stderr, "Error: %s\n", result.error().c_str());
        return 1;
    }
    return 0;
}
