#include "shell/window_shell.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/wake_up.h"
#include "platform/user_data_folder.h"
#include "shell/content_scale.h"
#include "shell/persistence.h"
#include "shell/window_placement.h"
#include "shell/window_scale.h"
#include "ui/fonts.h"
#include "ui/input_handover.h"
#include "ui/input_queue.h"
#include "ui/input_state.h"
#include "ui/repaint.h"
#include "ui/scale.h"
#include "ui/theme.h"

namespace shell {
namespace {

using Clock = ui::RepaintClock;
using std::chrono::milliseconds;

constexpr auto kAutoSaveInterval = std::chrono::seconds(30);
// Continuous repaints are capped at about 60 frames a second.
constexpr auto kMinFrameInterval = milliseconds(16);
// The toolkit settles hover and click states over a second frame after input.
constexpr int kFramesPerInput = 2;

std::string g_last_glfw_error;
bool g_input_arrived = false;
// The keys the toolkit's backend counts as modifiers; it reports no Super on Windows.
ui::InputQueue g_input_queue({
    {GLFW_KEY_LEFT_CONTROL, ui::Modifier::Ctrl},
    {GLFW_KEY_RIGHT_CONTROL, ui::Modifier::Ctrl},
    {GLFW_KEY_LEFT_SHIFT, ui::Modifier::Shift},
    {GLFW_KEY_RIGHT_SHIFT, ui::Modifier::Shift},
    {GLFW_KEY_LEFT_ALT, ui::Modifier::Alt},
    {GLFW_KEY_RIGHT_ALT, ui::Modifier::Alt},
#ifndef _WIN32
    {GLFW_KEY_LEFT_SUPER, ui::Modifier::Super},
    {GLFW_KEY_RIGHT_SUPER, ui::Modifier::Super},
#endif
});

void note_glfw_error(int, const char* description) { g_last_glfw_error = description ? description : ""; }

std::string glfw_error_or(const char* fallback) {
    return g_last_glfw_error.empty() ? std::string(fallback) : g_last_glfw_error;
}

// Every window event is a reason to draw; the toolkit's backend chains to these.
void install_event_callbacks(GLFWwindow* window) {
    glfwSetWindowFocusCallback(window, [](GLFWwindow*, int) { g_input_arrived = true; });
    glfwSetWindowSizeCallback(window, [](GLFWwindow*, int, int) { g_input_arrived = true; });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow*) { g_input_arrived = true; });
}

// In place of the backend's callbacks, which keep only the last state of a key or button within one batch
// of events and let a click overtake the keys before it: each frame hands the toolkit its share of the queue.
void queue_input(GLFWwindow* window) {
    glfwSetKeyCallback(window, [](GLFWwindow*, int key, int, int action, int) {
        g_input_arrived = true;
        // The toolkit makes its own repeats from how long a key is held.
        if (key != GLFW_KEY_UNKNOWN && action != GLFW_REPEAT) g_input_queue.key(key, action == GLFW_PRESS);
    });
    glfwSetCharCallback(window, [](GLFWwindow*, unsigned int c) {
        g_input_arrived = true;
        g_input_queue.character(c);
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow*, int button, int action, int) {
        g_input_arrived = true;
        g_input_queue.button(button, action == GLFW_PRESS);
    });
    glfwSetScrollCallback(window, [](GLFWwindow*, double x, double y) {
        g_input_arrived = true;
        g_input_queue.wheel(static_cast<float>(x), static_cast<float>(y));
    });
    glfwSetCursorPosCallback(window, [](GLFWwindow*, double x, double y) {
        g_input_arrived = true;
        g_input_queue.pointer(static_cast<float>(x), static_cast<float>(y));
    });
    glfwSetCursorEnterCallback(window, [](GLFWwindow*, int entered) {
        g_input_arrived = true;
        // Gone from the window: the toolkit's position for no pointer, until the next move.
        if (!entered) g_input_queue.pointer(-FLT_MAX, -FLT_MAX);
    });
}

struct GlfwSession {
    ~GlfwSession() { glfwTerminate(); }
};

// Workers wake the event loop through this while the window system is up.
struct WakeUpHook {
    WakeUpHook() { set_wake_up_hook([] { glfwPostEmptyEvent(); }); }
    ~WakeUpHook() { set_wake_up_hook(nullptr); }
};

// Close requests come from other threads (a signal's); the window's thread acts on them.
std::atomic<bool> g_close_requested = false;
// Held while a close request wakes the event loop, so that the window system cannot end under it.
std::mutex g_close_wake_mutex;
bool g_close_can_wake = false;

// A close request wakes the event loop itself while the window system is up: the workers' wake-up
// would let it wait behind a wake that is pending already.
struct CloseWakeUp {
    CloseWakeUp() { allow(true); }
    ~CloseWakeUp() { allow(false); }
    static void allow(bool allowed) {
        std::lock_guard lock(g_close_wake_mutex);
        g_close_can_wake = allowed;
    }
};

// Whether the window is to close, asked by the user or through request_close.
bool closing(GLFWwindow* window) {
    if (g_close_requested.exchange(false)) glfwSetWindowShouldClose(window, GLFW_TRUE);
    return glfwWindowShouldClose(window);
}

struct GuiContext {
    GuiContext() { ImGui::CreateContext(); }
    ~GuiContext() { ImGui::DestroyContext(); }
};

struct Backends {
    explicit Backends(GLFWwindow* window) {
        ImGui_ImplGlfw_InitForOpenGL(window, true);
        queue_input(window);
        ImGui_ImplOpenGL3_Init("#version 130");
    }
    ~Backends() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    }
};

std::vector<ScreenRect> monitor_work_areas() {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    std::vector<ScreenRect> areas;
    for (int i = 0; i < count; ++i) {
        ScreenRect area;
        glfwGetMonitorWorkarea(monitors[i], &area.x, &area.y, &area.width, &area.height);
        areas.push_back(area);
    }
    return areas;
}

// A monitor unplugged since the position was saved would leave the window out of reach.
void place_window(GLFWwindow* window, ScreenPoint saved) {
    WindowFrame frame;
    glfwGetWindowSize(window, &frame.width, &frame.height);
    glfwGetWindowFrameSize(window, nullptr, &frame.title_bar_height, nullptr, nullptr);
    if (auto position = window_position(saved, frame, monitor_work_areas())) {
        glfwSetWindowPos(window, position->x, position->y);
    }
}

PersistedState capture_state(GLFWwindow* window) {
    WindowGeometry geometry;
    glfwGetWindowPos(window, &geometry.x, &geometry.y);
    glfwGetWindowSize(window, &geometry.width, &geometry.height);
    return PersistedState{geometry, ImGui::SaveIniSettingsToMemory(), ui::scale()};
}

// What the window shows until the first frame: its panels' background, drawn without the toolkit.
void show_background(GLFWwindow* window) {
    const ui::RendererColor color = ui::panel_background();
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
}

// Creates the app on a thread of its own, so that its start-up work (the environment's tool runs)
// goes on while the window thread makes and shows the window and builds the fonts. Creating the app
// touches no GUI state. Should the window fail, the creation is stopped and the error waits for it.
class AppCreation {
public:
    explicit AppCreation(const AppFactory& create_app)
        : thread_([this, &create_app](std::stop_token stop) {
              try {
                  created_.set_value(create_app(std::move(stop)));
              } catch (...) {
                  created_.set_exception(std::current_exception());
              }
              glfwPostEmptyEvent();
          }) {}

    // Keeps the window answering the window system, its background redrawn, until the app is there
    // (true) or the window is asked to close first (false).
    bool wait(GLFWwindow* window) {
        while (app_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            if (closing(window)) return false;
            glfwWaitEvents();
            show_background(window);
        }
        return true;
    }

    // Ends the creation's work early; the app then comes soon.
    void stop() { thread_.request_stop(); }

    // Waits for the app.
    std::unique_ptr<App> take() { return app_.get(); }

private:
    std::promise<std::unique_ptr<App>> created_;
    std::future<std::unique_ptr<App>> app_ = created_.get_future();
    std::jthread thread_;
};

// The backend sets the pointer and the buttons from the window system's state of the moment; they stay
// as the queue handed them over, since what came before them may still wait there.
void new_platform_frame() {
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 pointer = io.MousePos;
    bool buttons[IM_ARRAYSIZE(io.MouseDown)];
    std::ranges::copy(io.MouseDown, buttons);
    ImGui_ImplGlfw_NewFrame();
    io.MousePos = pointer;
    std::ranges::copy(buttons, io.MouseDown);
}

void draw_frame(GLFWwindow* window, App& app) {
    ui::hand_over_input(g_input_queue);
    ui::settle_layout([&] {
        ImGui_ImplOpenGL3_NewFrame();
        new_platform_frame();
        // A pass that follows at once can see the same clock time; the toolkit needs time to move on.
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = std::max(io.DeltaTime, 1e-6f);
        ImGui::NewFrame();
        app.update();
        ui::follow_input_with_frame();
        ImGui::Render();
    });
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(ui::kClearColor.r, ui::kClearColor.g, ui::kClearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
}

// Sleeps until input or a wake-up arrives, or `until` passes.
void wait_for_events(Clock::time_point until) {
    const auto left = std::chrono::duration<double>(until - Clock::now()).count();
    if (left > 0) {
        glfwWaitEventsTimeout(left);
    } else {
        glfwPollEvents();
    }
}

void run_frames(GLFWwindow* window, App& app, Persistence& persistence, ContentScale& scale) {
    constexpr auto kNoRepaint = Clock::time_point::max();
    int frames_owed = kFramesPerInput;
    Clock::time_point repaint_at = kNoRepaint;
    Clock::time_point next_save = Clock::now() + kAutoSaveInterval;
    Clock::time_point last_frame = Clock::now() - kMinFrameInterval;
    while (!closing(window)) {
        if (frames_owed > 0) {
            glfwPollEvents();
        } else {
            wait_for_events(std::min(repaint_at, next_save));
        }
        const auto now = Clock::now();
        if (std::exchange(g_input_arrived, false)) frames_owed = std::max(frames_owed, kFramesPerInput);
        if (scale.follow()) frames_owed = std::max(frames_owed, kFramesPerInput);
        // A worker's wake stays pending until its frame, so a flood of sends waits for the cap quietly.
        if (wake_up_pending()) repaint_at = std::min(repaint_at, last_frame + kMinFrameInterval);
        if (now >= repaint_at) {
            frames_owed = std::max(frames_owed, 1);
            repaint_at = kNoRepaint;
        }
        if (now >= next_save) {
            persistence.save(capture_state(window));
            next_save = now + kAutoSaveInterval;
        }
        if (frames_owed == 0 || closing(window)) continue;
        --frames_owed;
        // Taken before the frame drains the channels, so whatever arrives later wakes the loop again.
        take_wake_up();
        draw_frame(window, app);
        last_frame = Clock::now();
        if (auto requested = ui::take_repaint_request()) {
            repaint_at = std::min(repaint_at, std::max(*requested, last_frame + kMinFrameInterval));
        }
    }
}

}  // namespace

void request_close() {
    g_close_requested = true;
    std::lock_guard lock(g_close_wake_mutex);
    if (g_close_can_wake) glfwPostEmptyEvent();
}

Result<void> run_window_shell(const WindowOptions& options, const AppFactory& create_app) {
    glfwSetErrorCallback(note_glfw_error);
    if (!glfwInit()) return std::unexpected(glfw_error_or("could not initialise the window system"));
    GlfwSession session;
    WakeUpHook wake_up_hook;
    CloseWakeUp close_wake_up;
    // The app's start-up runs go on while the window is made and shown and the fonts are built.
    AppCreation app_creation(create_app);
    GuiContext gui;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // Where the window opens; another monitor's scale is followed from the first frame on.
    ui::set_scale(primary_monitor_scale());
    // The atlas is built beside the window's making, which takes no part of the toolkit; the toolkit is
    // used again only once this has joined.
    std::jthread font_building([] { ui::load_fonts(); });

    Persistence persistence(user_data_folder(options.title));
    const PersistedState saved = persistence.load();
    const Size size = initial_window_size(options, saved, ui::scale());
    const Size min_size = scaled(options.min_inner_size, ui::scale());

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DECORATED, options.decorated ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(size.width, size.height, options.title.c_str(), nullptr, nullptr);
    if (!window) return std::unexpected(glfw_error_or("could not create the window"));
    glfwSetWindowSizeLimits(window, min_size.width, min_size.height, GLFW_DONT_CARE, GLFW_DONT_CARE);
    if (saved.window) place_window(window, {saved.window->x, saved.window->y});
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    install_event_callbacks(window);
    glfwShowWindow(window);
    show_background(window);

    font_building.join();
    ImGui::LoadIniSettingsFromMemory(saved.gui_settings.c_str(), saved.gui_settings.size());
    ui::scale_window_geometry(ui::scale() / saved.scale);
    Backends backends(window);
    // The texture is made now rather than in the first frame, so the atlas' pixels can go at once.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ui::release_uploaded_font_pixels();
    ContentScale content_scale(window, options.min_inner_size);

    std::unique_ptr<App> app;
    PersistedState last_state;
    if (app_creation.wait(window)) {
        app = app_creation.take();
        run_frames(window, *app, persistence, content_scale);
        last_state = capture_state(window);
    } else {
        // Closed while the app was being made: the window goes at once, taken as it was, and the app,
        // its creation stopped, is only shut down.
        last_state = capture_state(window);
        glfwHideWindow(window);
        app_creation.stop();
        app = app_creation.take();
    }

    app->shut_down();
    persistence.save(last_state);
    app.reset();
    return {};
}

}  // namespace shell
