#include "platform/whole_file.h"

#include <array>

#include "platform/plain_file.h"

Result<std::string> read_whole_file(const std::filesystem::path& path) {
    auto file = InputFile::open(path);
    if (!file) return std::unexpected(file.error());
    std::string bytes;
    bytes.reserve(file->size());
    std::array<char, 65536> buffer;
    while (true) {
        const auto count = file->read(buffer);
        if (!count) return std::unexpected(count.error());
        if (*count == 0) return bytes;
        bytes.append(buffer.data(), *count);
    }
}
