#include <cstdio>
#include <memory>

#include "app/app_state.h"
#include "app/frame.h"
#include "common/version.h"
#include "platform/process.h"
#include "shell/window_shell.h"

namespace {

class Tolvane final : public shell::App {
public:
    Tolvane() : state_(AppState::create()) {}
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
    const auto result = shell::run_window_shell(options, [] { return std::make_unique<Tolvane>(); });
    if (!result) {
        std::fprintf(stderr, "Error: %s\n", result.error().c_str());
        return 1;
    }
    return 0;
}
