#pragma once

#include <cstdint>

// The selected tab of the Online Catalog view.
enum class CatalogTab : std::uint8_t { Toolchains, Targets, CargoTools };
