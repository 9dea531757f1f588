#include "shell/content_scale.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "shell/window_scale.h"
#include "ui/fonts.h"
#include "ui/scale.h"

namespace shell {
namespace {

// Set by the window system's callback, on the window's thread.
float g_window_scale = 1.0f;

// Both axes have the same scale on the systems the program runs on.
float usable(float scale) { return scale > 0.0f ? scale : 1.0f; }

float window_scale(GLFWwindow* window) {
    float x = 0.0f;
    glfwGetWindowContentScale(window, &x, nullptr);
    return usable(x);
}

}  // namespace

float primary_monitor_scale() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return 1.0f;
    float x = 0.0f;
    glfwGetMonitorContentScale(monitor, &x, nullptr);
    return usable(x);
}

ContentScale::ContentScale(GLFWwindow* window, Size min_points) : window_(window), min_points_(min_points) {
    // The window may have opened on, or been placed on, a monitor of another scale than the fonts'.
    g_window_scale = window_scale(window);
    glfwSetWindowContentScaleCallback(window, [](GLFWwindow*, float x, float) { g_window_scale = usable(x); });
}

ContentScale::~ContentScale() { glfwSetWindowContentScaleCallback(window_, nullptr); }

bool ContentScale::follow() {
    const float scale = g_window_scale;
    if (scale == ui::scale()) return false;
    const float ratio = scale / ui::scale();
    // The window system keeps the client area's pixels across the change. The new minimum goes first,
    // so that the old one cannot hold the new size back.
    const Size min = scaled(min_points_, scale);
    glfwSetWindowSizeLimits(window_, min.width, min.height, GLFW_DONT_CARE, GLFW_DONT_CARE);
    ScreenRect client;
    glfwGetWindowPos(window_, &client.x, &client.y);
    glfwGetWindowSize(window_, &client.width, &client.height);
    const ScreenRect rescaled = scaled_about_centre(client, ratio);
    glfwSetWindowSize(window_, rescaled.width, rescaled.height);
    glfwSetWindowPos(window_, rescaled.x, rescaled.y);
    ui::change_scale(scale);
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    ui::release_uploaded_font_pixels();
    return true;
}

}  // namespace shell
