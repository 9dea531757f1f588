#pragma once

// TrueType collections (.ttc): several fonts in one file, each with its own table directory.

#include <cstddef>
#include <optional>
#include <string_view>

// How many bytes the table directory of the font starting at `font` takes, from its first 12 (the
// offset table); 0 when fewer are given.
std::size_t table_directory_size(std::string_view font);

// Which of the collection's fonts has this table directory; absent when none has.
std::optional<int> collection_font_index(std::string_view collection, std::string_view directory);
