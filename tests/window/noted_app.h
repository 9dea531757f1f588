#pragma once

// An app for the window tests that notes, for the test's thread, what the shell does with it.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

#include "shell/window_shell.h"

struct AppNotes {
    std::atomic<bool> creating = false;
    std::atomic<int> frames = 0;
    std::atomic<bool> shut_down = false;
    // Run on the creating thread once the creation is stopped, before the app is made.
    std::function<void()> when_stopped = [] {};
};

class NotedApp final : public shell::App {
public:
    explicit NotedApp(AppNotes& notes) : notes_(notes) {}
    void update() override { ++notes_.frames; }
    void shut_down() override { notes_.shut_down = true; }

private:
    AppNotes& notes_;
};

// Like an app whose start-up runs never answer: made only once its creation is stopped.
inline std::unique_ptr<shell::App> create_once_stopped(AppNotes& notes, std::stop_token stop) {
    notes.creating = true;
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    stopped.wait(lock, stop, [] { return false; });
    notes.when_stopped();
    return std::make_unique<NotedApp>(notes);
}
