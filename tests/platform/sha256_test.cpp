#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/system_error_texts.h"
#include "support/temp_folder.h"

namespace {

const std::string message_448_bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

std::string digest_of(std::string_view data) {
    Sha256 sha;
    sha.update(data);
    return sha.finish_hex();
}

class Sha256File : public ::testing::Test {
protected:
    std::string write_file(const std::string& name, const std::string& content) {
        const std::filesystem::path path = folder_.path() / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    TempFolder folder_{"tolvane-sha256"};
};

}  // namespace

TEST(Sha256, MatchesTheStandardTestVectors) {
    EXPECT_EQ(digest_of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(digest_of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(digest_of(message_448_bits), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256, GivesTheSameDigestHoweverTheInputIsSplit) {
    const std::string expected = digest_of(message_448_bits);
    for (const std::size_t piece : {1, 3, 7, 55, 64}) {
        Sha256 sha;
        for (std::size_t offset = 0; offset < message_448_bits.size(); offset += piece) {
            sha.update(std::string_view(message_448_bits).substr(offset, piece));
        }
        EXPECT_EQ(sha.finish_hex(), expected) << "pieces of " << piece;
    }

    Sha256 million;
    const std::string thousand(1000, 'a');
    for (int i = 0; i < 1000; ++i) million.update(thousand);
    EXPECT_EQ(million.finish_hex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST_F(Sha256File, DigestOfAFileReadInBlocksEqualsTheOneShotDigest) {
    std::string content;
    for (int i = 0; i < 10007; ++i) content += static_cast<char>(i * 31 % 256);
    const std::string path = write_file("package.crate", content);
    const std::string expected = digest_of(content);

    const std::size_t blocks[] = {1, 7, 4096, content.size(), 2 * content.size()};
    for (const std::size_t block : blocks) {
        EXPECT_EQ(sha256_file_hex(path, block), expected) << "blocks of " << block;
    }
    EXPECT_EQ(sha256_file_hex(write_file("empty", "")), digest_of(""));
}

TEST_F(Sha256File, AFileThatCannotBeReadIsAnError) {
    EXPECT_EQ(sha256_file_hex((folder_.path() / "missing.crate").string()), std::unexpected(missing_file_text()));
    EXPECT_EQ(sha256_file_hex(folder_.path().string()), std::unexpected(folder_read_as_file_text()));
}
