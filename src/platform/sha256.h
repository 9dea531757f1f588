#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"

// SHA-256 (FIPS 180-4), fed in pieces.
class Sha256 {
public:
    Sha256();
    Sha256(Sha256&& other) noexcept;
    Sha256& operator=(Sha256&& other) noexcept;
    ~Sha256();

    void update(std::string_view data);
    // The 32-byte digest as 64 lower-case hexadecimal digits; the object is spent afterwards.
    std::string finish_hex();

    struct State;

private:
    std::unique_ptr<State> state_;
};

// The digest of a whole file read in blocks of `block_size` bytes; the error describes
// an open or read failure.
Result<std::string> sha256_file_hex(const std::string& path, std::size_t block_size = 65536);
