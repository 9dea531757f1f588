#include "app/view.h"

const std::array<ViewInfo, 8> kViews = {{
    {View::Dashboard, "Dashboard", "Dashboard", 10},
    {View::Toolchains, "Toolchains", "Toolchains", 10},
    {View::Targets, "Targets", "Targets", 10},
    {View::Components, "Components", "Components", 10},
    {View::CargoTools, "Cargo Tools", "Cargo Tools", 10},
    {View::OnlineCatalog, "Online Catalog", "Online Catalog", 10},
    {View::Console, "Console", "Rust Development Console", 8},
    {View::Dependencies, "Dependencies", "Dependency Manager", 8},
}};

const ViewInfo& view_info(View view) { return kViews[static_cast<std::size_t>(view)]; }
