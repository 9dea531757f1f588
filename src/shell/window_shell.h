#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "common/result.h"

namespace shell {

struct Size {
    int width = 0;
    int height = 0;
};

struct WindowOptions {
    std::string title;  // also the name under which the shell keeps its persisted state
    // In points, as every size of the ui layer: the window's content scale turns them into pixels.
    Size inner_size;
    Size min_inner_size;
    bool decorated = true;
};

// What the shell hosts, on the user-interface thread.
class App {
public:
    virtual ~App() = default;
    // Once per frame.
    virtual void update() = 0;
    // Once, after the window has closed and before the app is released: the way out, where the app
    // ends what must not outlive the program.
    virtual void shut_down() {}
};

// Called on a thread of its own while the window is shown. A stop request comes when the window is
// closed (or could not be made) before the app is there: the app should then come quickly, for it is
// only shut down.
using AppFactory = std::function<std::unique_ptr<App>(std::stop_token)>;

// Opens the window, creates the app and runs frames until the window is closed.
// The error is the description of why the window could not be shown.
Result<void> run_window_shell(const WindowOptions& options, const AppFactory& create_app);

// Asks, from any thread, for the way out that closing the window takes: the window goes, the app is shut
// down and run_window_shell returns. Asked before the window is there, it closes the window once it is.
void request_close();

}  // namespace shell
