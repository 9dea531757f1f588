#include "platform/sha256.h"

// bcrypt.h needs the types windows.h declares.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <new>

#include "platform/lower_hex.h"

namespace {

constexpr std::size_t kDigestSize = 32;
// BCryptHashData counts in 32 bits.
constexpr std::size_t kLargestPiece = 1U << 30;

bool succeeded(NTSTATUS status) { return status >= 0; }

// Opened once; the provider may be shared by hashes on any thread.
BCRYPT_ALG_HANDLE sha256_provider() {
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        const bool open = succeeded(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
        return open ? opened : nullptr;
    }();
    return provider;
}

}  // namespace

struct Sha256::State {
    BCRYPT_HASH_HANDLE hash = nullptr;

    State() {
        // Only a lack of memory can keep the system's own SHA-256 from starting.
        const BCRYPT_ALG_HANDLE provider = sha256_provider();
        if (provider == nullptr || !succeeded(BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0))) {
            throw std::bad_alloc();
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { BCryptDestroyHash(hash); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::Sha256(Sha256&& other) noexcept = default;
Sha256& Sha256::operator=(Sha256&& other) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::update(std::string_view data) {
    while (!data.empty()) {
        const std::size_t piece = std::min(data.size(), kLargestPiece);
        // The input is only read; the API's parameter is not const.
        auto* bytes = reinterpret_cast<PUCHAR>(const_cast<char*>(data.data()));
        BCryptHashData(state_->hash, bytes, static_cast<ULONG>(piece), 0);
        data.remove_prefix(piece);
    }
}

std::string Sha256::finish_hex() {
    std::array<unsigned char, kDigestSize> digest{};
    BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    return lower_hex(digest);
}
