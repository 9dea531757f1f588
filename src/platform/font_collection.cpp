#include "platform/font_collection.h"

#include <cstdint>

namespace {

constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kTableRecordSize = 16;

// The big-endian number of `size` bytes at `at`; absent past the end.
std::optional<std::uint32_t> big_endian(std::string_view bytes, std::size_t at, std::size_t size) {
    if (at > bytes.size() || bytes.size() - at < size) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

std::size_t table_directory_size(std::string_view font) {
    if (font.size() < kOffsetTableSize) return 0;
    return kOffsetTableSize + *big_endian(font, 4, 2) * kTableRecordSize;
}

std::optional<int> collection_font_index(std::string_view collection, std::string_view directory) {
    // The header: "ttcf", a version, the number of fonts and where each font's directory starts.
    if (!collection.starts_with("ttcf") || directory.empty()) return std::nullopt;
    const auto fonts = big_endian(collection, 8, 4);
    if (!fonts) return std::nullopt;
    for (std::uint32_t index = 0; index < *fonts; ++index) {
        const auto start = big_endian(collection, 12 + 4 * std::size_t{index}, 4);
        if (!start) return std::nullopt;
        if (*start <= collection.size() && collection.substr(*start).starts_with(directory)) {
            return static_cast<int>(index);
        }
    }
    return std::nullopt;
}
