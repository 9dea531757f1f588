#include <cstdio>
#include <memory>
#include <stop_token>
#include <utility>

#include "app/app_state.h"
#include "app/frame.h"
#include "common/version.h"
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
