#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The selected view, in menu order.
enum class View : std::uint8_t {
    Dashboard,
    Toolchains,
    Targets,
    Components,
    CargoTools,
    OnlineCatalog,
    Console,
    Dependencies,
};

struct ViewInfo {
    View view;
    std::string_view menu_label;
    std::string_view heading;
    float space_after_heading;
};

// Every view, in menu order.
extern const std::array<ViewInfo, 8> kViews;

const ViewInfo& view_info(View view);
