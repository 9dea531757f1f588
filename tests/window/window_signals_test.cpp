// SIGTERM and SIGINT sent to this process while the window shell runs in it take the way out that
// closing the window takes. Its main takes the signals as the program's main does.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "platform/exit_signals.h"
#include "platform/process_id.h"
#include "platform/user_data_folder.h"
#include "platform/utf8_path.h"
#include "shell/window_shell.h"
#include "support/eventually.h"
#include "support/fake_tools.h"
#include "window/noted_app.h"

namespace {

class ExitSignal : public ::testing::TestWithParam<int> {
protected:
    const shell::WindowOptions options{
        .title = "Tolvane signals test",
        .inner_size = {1024, 768},
        .min_inner_size = {1024, 768},
        .decorated = true,
    };
    AppNotes notes;

    // Sends the signal to this process once `ready`; the window's state is looked for afresh.
    void run(const shell::AppFactory& create_app, const std::function<bool()>& ready) {
        const auto folder = user_data_folder(options.title);
        ASSERT_TRUE(folder);
        const std::filesystem::path state_file = path_from_utf8(*folder) / "app.ron";
        std::filesystem::remove(state_file);
        std::jthread sender([&] {
            ASSERT_TRUE(eventually(ready));
            ASSERT_EQ(kill(getpid(), GetParam()), 0);
        });
        const auto shown = shell::run_window_shell(options, create_app);
        ASSERT_TRUE(shown) << shown.error();
        EXPECT_TRUE(notes.shut_down);
        EXPECT_TRUE(std::filesystem::exists(state_file)) << "the window's state was not kept";
    }
};

TEST_P(ExitSignal, WhileFramesRunEndsThemAndShutsTheAppDown) {
    run([&](std::stop_token) { return std::make_unique<NotedApp>(notes); }, [&] { return notes.frames > 0; });
}

TEST_P(ExitSignal, WhileTheAppIsMadeStopsTheMakingAndShutsTheAppDownWithoutAFrame) {
    // Without the stop request the app would never come.
    run([&](std::stop_token stop) { return create_once_stopped(notes, std::move(stop)); },
        [&] { return notes.creating.load(); });
    EXPECT_EQ(notes.frames, 0);
}

TEST_P(ExitSignal, WhileTheEnvironmentQueriesHangEndsTheirTools) {
    FakeTools tools;
    const std::vector<std::string> names = {"rustup", "rustc", "cargo"};
    for (const auto& name : names) tools.on_any(name).record_process_id().hang();
    const auto every_tool_runs = [&] {
        return std::ranges::all_of(names, [&](const auto& name) { return !tools.process_ids(name).empty(); });
    };
    run(
        [&](std::stop_token stop) {
            AppState::create(std::move(stop));
            return std::make_unique<NotedApp>(notes);
        },
        every_tool_runs);
    for (const auto& name : names) {
        for (const auto id : tools.process_ids(name)) EXPECT_FALSE(process_running(id)) << name << " runs on";
    }
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, ExitSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& signal) { return signal.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as in the program.
    if (const auto taken = take_exit_signals(shell::request_close); !taken) {
        std::fprintf(stderr, "could not take the exit signals: %s\n", taken.error().c_str());
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
