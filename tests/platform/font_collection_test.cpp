#include "platform/font_collection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void append_big_endian(std::string& bytes, std::uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A font's offset table and table directory with one record per tag, the records' offsets telling
// the fonts apart.
std::string directory(std::string_view tags, std::uint32_t first_offset) {
    std::string bytes;
    append_big_endian(bytes, 0x00010000, 4);
    append_big_endian(bytes, static_cast<std::uint32_t>(tags.size() / 4), 2);
    bytes.append(6, '\0');  // search range, entry selector and range shift
    for (std::size_t i = 0; i < tags.size(); i += 4) {
        bytes += tags.substr(i, 4);
        append_big_endian(bytes, 0, 4);
        append_big_endian(bytes, first_offset + static_cast<std::uint32_t>(i), 4);
        append_big_endian(bytes, 4, 4);
    }
    return bytes;
}

// A collection header listing where each directory starts, then the directories one after another.
std::string collection(const std::vector<std::string>& directories) {
    std::string bytes = "ttcf";
    append_big_endian(bytes, 0x00010000, 4);
    append_big_endian(bytes, static_cast<std::uint32_t>(directories.size()), 4);
    std::uint32_t start = 12 + 4 * static_cast<std::uint32_t>(directories.size());
    for (const std::string& font : directories) {
        append_big_endian(bytes, start, 4);
        start += static_cast<std::uint32_t>(font.size());
    }
    for (const std::string& font : directories) bytes += font;
    return bytes;
}

}  // namespace

TEST(FontCollectionTest, TheDirectorySizeComesFromTheNumberOfTables) {
    EXPECT_EQ(table_directory_size(directory("cmapglyfhead", 100)), 12u + 3 * 16u);
    EXPECT_EQ(table_directory_size(directory("cmapglyfhead", 100).substr(0, 12)), 12u + 3 * 16u);
    EXPECT_EQ(table_directory_size(directory("cmap", 100).substr(0, 11)), 0u);
}

TEST(FontCollectionTest, FindsWhichFontOfTheCollectionHasTheDirectory) {
    const std::string first = directory("cmapglyfhead", 100);
    const std::string second = directory("cmapglyfhead", 200);
    const std::string third = directory("cmaphead", 300);
    const std::string fonts = collection({first, second, third});
    const struct {
        const char* name;
        std::string collection;
        std::string directory;
        std::optional<int> index;
    } cases[] = {
        {"first", fonts, first, 0},
        {"second", fonts, second, 1},
        {"third", fonts, third, 2},
        {"a directory of no font in it", fonts, directory("cmapglyfhead", 400), std::nullopt},
        {"an empty directory", fonts, "", std::nullopt},
        {"a single font, not a collection", first, first, std::nullopt},
        {"a header cut short", fonts.substr(0, 14), first, std::nullopt},
        {"a directory cut short at the end", fonts.substr(0, fonts.size() - 1), third, std::nullopt},
        {"the first font said to start past the end", std::string(fonts).replace(12, 4, "\xFF\xFF\xFF\x00", 4), first,
         std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(collection_font_index(c.collection, c.directory), c.index) << c.name;
}
