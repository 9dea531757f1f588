#include "dependencies/download/archive_checksum.h"

#include <array>

#include "dependencies/download/package_names.h"
#include "platform/plain_file.h"
#include "platform/sha256.h"

Result<bool> sha256_file_matches(const FolderHandle& folder, const std::string& file_name, std::string_view expected) {
    auto input = folder.open_file(file_name);
    if (!input) return std::unexpected("Could not open archive: " + input.error());
    Sha256 sha;
    std::array<char, 65536> chunk;
    while (true) {
        const auto count = input->read(chunk);
        if (!count) return std::unexpected("Could not read archive: " + count.error());
        if (*count == 0) break;
        sha.update(std::string_view(chunk.data(), *count));
    }
    return same_checksum(sha.finish_hex(), expected);
}
