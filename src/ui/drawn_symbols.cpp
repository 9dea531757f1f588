#include "ui/drawn_symbols.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace ui {
namespace {

struct Point {
    float x, y;
};

// A filled convex polygon or a stroked line, in units of the glyph's side.
struct Part {
    std::span<const Point> points;
    bool filled;
};

constexpr Point kTick[] = {{0.1f, 0.55f}, {0.38f, 0.85f}, {0.9f, 0.15f}};
constexpr Point kCrossDown[] = {{0.15f, 0.15f}, {0.85f, 0.85f}};
constexpr Point kCrossUp[] = {{0.85f, 0.15f}, {0.15f, 0.85f}};
constexpr Point kTriangle[] = {{0.15f, 0.08f}, {0.9f, 0.5f}, {0.15f, 0.92f}};
constexpr Point kSquare[] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};

constexpr Part kTickParts[] = {{kTick, false}};
constexpr Part kCrossParts[] = {{kCrossDown, false}, {kCrossUp, false}};
constexpr Part kTriangleParts[] = {{kTriangle, true}};
constexpr Part kSquareParts[] = {{kSquare, true}};

struct Symbol {
    ImWchar codepoint;
    std::span<const Part> parts;
};

constexpr Symbol kSymbols[] = {
    {0x2713, kTickParts},      // ✓
    {0x2717, kCrossParts},     // ✗
    {0x25B6, kTriangleParts},  // ▶
    {0x25A0, kSquareParts},    // ■
};

Point scaled(Point p, float side) { return {p.x * side, p.y * side}; }

float segment_distance(Point p, Point a, Point b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Negative inside: the largest distance past one of the edges, each edge's outside being the side
// away from the polygon's first vertex not on it.
float polygon_distance(Point p, std::span<const Point> points, float side) {
    float distance = -side;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = scaled(points[i], side);
        const Point b = scaled(points[(i + 1) % points.size()], side);
        const Point inner = scaled(points[(i + 2) % points.size()], side);
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const auto across = [&](Point q) { return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / length; };
        distance = std::max(distance, std::copysign(1.0f, -across(inner)) * across(p));
    }
    return distance;
}

float line_distance(Point p, std::span<const Point> points, float side, float half_width) {
    float distance = side;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        distance = std::min(distance, segment_distance(p, scaled(points[i], side), scaled(points[i + 1], side)));
    }
    return distance - half_width;
}

// How much of the pixel centred at p the symbol covers, its edges smoothed over one pixel.
float coverage(const Symbol& symbol, Point p, float side) {
    const float half_width = std::max(0.75f, side * 0.07f);
    float distance = side;
    for (const Part& part : symbol.parts) {
        distance = std::min(distance, part.filled ? polygon_distance(p, part.points, side)
                                                  : line_distance(p, part.points, side, half_width));
    }
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

void paint(ImFontAtlas& atlas, const ImFontAtlasCustomRect& rect, const Symbol& symbol) {
    for (int y = 0; y < rect.Height; ++y) {
        for (int x = 0; x < rect.Width; ++x) {
            const float covered = coverage(symbol, {x + 0.5f, y + 0.5f}, static_cast<float>(rect.Width));
            atlas.TexPixelsAlpha8[(rect.Y + y) * atlas.TexWidth + rect.X + x] =
                static_cast<unsigned char>(std::lround(covered * 255.0f));
        }
    }
}

struct Added {
    int rect;
    const Symbol* symbol;
};

}  // namespace

void add_missing_symbols(ImFontAtlas& atlas) {
    std::vector<Added> added;
    for (ImFont* font : atlas.Fonts) {
        // About as tall as capitals, standing on the baseline.
        const int side = std::max(3, static_cast<int>(std::lround(font->FontSize * 0.7f)));
        const float gap = std::round(side * 0.15f);
        const ImVec2 offset(gap, std::round(font->Ascent) - static_cast<float>(side));
        for (const Symbol& symbol : kSymbols) {
            if (font->FindGlyphNoFallback(symbol.codepoint)) continue;
            const int rect = atlas.AddCustomRectFontGlyph(font, symbol.codepoint, side, side, side + 2 * gap, offset);
            added.push_back({rect, &symbol});
        }
    }
    if (added.empty()) return;
    atlas.Build();
    for (const Added& symbol : added) paint(atlas, *atlas.GetCustomRectByIndex(symbol.rect), *symbol.symbol);
}

}  // namespace ui
