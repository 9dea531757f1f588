#include <algorithm>
#include <vector>

#include "platform/plain_file.h"
#include "platform/sha256.h"
#include "platform/utf8_path.h"

Result<std::string> sha256_file_hex(const std::string& path, std::size_t block_size) {
    auto file = InputFile::open(path_from_utf8(path));
    if (!file) return std::unexpected(file.error());
    Sha256 sha;
    std::vector<char> block(std::max<std::size_t>(block_size, 1));
    while (true) {
        const auto count = file->read(block);
        if (!count) return std::unexpected(count.error());
        if (*count == 0) return sha.finish_hex();
        sha.update(std::string_view(block.data(), *count));
    }
}
