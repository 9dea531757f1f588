#include "platform/sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;

    State() : context(EVP_MD_CTX_new()) {
        // Only an allocation can make a SHA-256 context fail.
        if (context == nullptr || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::Sha256(Sha256&& other) noexcept = default;
Sha256& Sha256::operator=(Sha256&& other) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::update(std::string_view data) { EVP_DigestUpdate(state_->context, data.data(), data.size()); }

std::string Sha256::finish_hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->context, digest, &length);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0F];
    }
    return hex;
}

Result<std::string> sha256_file_hex(const std::string& path, std::size_t block_size) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::unexpected(std::string(std::strerror(errno)));
    Sha256 sha;
    std::vector<char> block(std::max<std::size_t>(block_size, 1));
    while (true) {
        const std::size_t count = std::fread(block.data(), 1, block.size(), file);
        sha.update(std::string_view(block.data(), count));
        if (count == block.size()) continue;
        if (std::ferror(file)) {
            const int error = errno;
            std::fclose(file);
            return std::unexpected(std::string(std::strerror(error)));
        }
        break;
    }
    std::fclose(file);
    return sha.finish_hex();
}
