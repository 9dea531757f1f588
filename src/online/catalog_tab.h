#pragma once

#include <cstdint>

enum class CatalogTab : std::uint8_t { Toolchains, Targets, Crates };
