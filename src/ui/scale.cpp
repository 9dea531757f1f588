/*
 * Keeps one process-wide pixels-per-point factor and converts between points and pixels with it.
 * change_scale works out the ratio of the new factor to the old one before storing the new factor.
 * It then applies that ratio to every live toolkit window and to every saved window setting, and
 * builds the fonts again.
 */
#include "ui/scale.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include "ui/fonts.h"

namespace ui {
namespace {

// Divides in to_points and in change_scale, so the shell must set it to a non-zero value.
float g_scale = 1.0f;

ImVec2 scaled(ImVec2 v, float ratio) { return ImVec2(v.x * ratio, v.y * ratio); }

ImVec2ih scaled(ImVec2ih v, float ratio) {
    // Settings hold their positions and sizes as shorts, so each part is rounded to the nearest
    // whole pixel and not truncated; at ratio 1.5 a stored 101 becomes 152.
    return ImVec2ih(static_cast<short>(std::lround(v.x * ratio)), static_cast<short>(std::lround(v.y * ratio)));
}

}  // namespace

float scale() { return g_scale; }

void set_scale(float pixels_per_point) { g_scale = pixels_per_point; }

float to_pixels(float points) { return points * g_scale; }

float to_points(float pixels) { return pixels / g_scale; }

void change_scale(float pixels_per_point) {
    // Computed before g_scale is overwritten; going from 1 to 1.5 gives 1.5, and going back gives
    // about 0.667.
    const float ratio = pixels_per_point / g_scale;
    g_scale = pixels_per_point;
    scale_window_geometry(ratio);
    load_fonts();
}

void scale_window_geometry(float ratio) {
    ImGuiContext& g = *GImGui;
    for (ImGuiWindow* window : g.Windows) {
        // Window geometry is floored to whole pixels, so a window at x 201 under ratio 1.5 moves
        // to 301.
        window->Pos = ImFloor(scaled(window->Pos, ratio));
        window->SizeFull = ImFloor(scaled(window->SizeFull, ratio));
        // Size is set from SizeFull, so both hold the same scaled value after the change.
        window->Size = window->SizeFull;
        window->Scroll = ImFloor(scaled(window->Scroll, ratio));
    }
    for (ImGuiWindowSettings* settings = g.SettingsWindows.begin(); settings;
         settings = g.SettingsWindows.next_chunk(settings)) {
        settings->Pos = scaled(settings->Pos, ratio);
        settings->Size = scaled(settings->Size, ratio);
    }
}

}  // namespace ui
