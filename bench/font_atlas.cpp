// Start-up time of the program's fonts, headless: reading the faces and building the atlas as the
// program does, with the RGBA texture the renderer uploads: the first run, as the program pays it at
// start, and the median of 11 in wall and CPU time (the steadier one on a busy machine); with and
// without the CJK face, the faces chosen, the atlas' size and what the toolkit allocated in the first
// run (the pixels and glyphs; a copy of a face's data would show here).
//   build/bench/font_atlas

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/fonts.h"

namespace {

std::size_t g_allocated = 0;

void* counted_alloc(std::size_t size, void*) {
    g_allocated += size;
    return std::malloc(size);
}

void counted_free(void* block, void*) { std::free(block); }

void measure(const char* name, const std::function<ui::FontFaces()>& faces) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    std::vector<double> times;
    std::vector<double> cpu_times;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t first_allocated = 0;
    for (int run = 0; run < 11; ++run) {
        const std::size_t allocated_before = g_allocated;
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpu_start = std::clock();
        ui::load_fonts(faces());
        atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
        cpu_times.push_back(1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (run == 0) first_allocated = g_allocated - allocated_before;
    }
    const double first = times.front();
    std::ranges::sort(times);
    std::ranges::sort(cpu_times);
    std::printf("%s: first %.1f ms, median %.1f ms, %.1f ms of CPU time; atlas %d x %d (%.1f MB as RGBA); "
                "the toolkit allocated %.1f MB in the first run\n",
                name, first, times[times.size() / 2], cpu_times[cpu_times.size() / 2], width, height,
                width * height * 4.0 / (1 << 20), first_allocated / double(1 << 20));
    for (const ImFont* font : atlas.Fonts) std::printf("  %4.0f px: %d glyphs\n", font->FontSize, font->Glyphs.Size);
}

}  // namespace

int main() {
    ImGui::SetAllocatorFunctions(counted_alloc, counted_free);
    ImGui::CreateContext();
    const ui::FontFaces faces = ui::installed_font_faces();
    const std::pair<const char*, const std::optional<FontFile>*> roles[] = {
        {"proportional", &faces.proportional}, {"bold", &faces.bold}, {"monospace", &faces.monospace},
        {"symbols", &faces.symbols},           {"CJK", &faces.cjk},
    };
    for (const auto& [role, face] : roles) {
        std::printf("%-12s %s\n", role, *face ? (*face)->face.c_str() : "none (the toolkit's built-in font)");
    }
    measure("installed faces", ui::installed_font_faces);
    measure("without the CJK face", [] {
        ui::FontFaces without = ui::installed_font_faces();
        without.cjk.reset();
        return without;
    });
    ImGui::DestroyContext();
}
