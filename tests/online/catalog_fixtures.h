#pragma once

#include <string>
#include <string_view>

// Small documents in the shapes the release server and crates.io send.

// A channel manifest: the rust package with its version, target sections of several packages,
// one target that is not built, and a target whose dotted name is a quoted key.
inline constexpr std::string_view kChannelManifest = R"toml(manifest-version = "2"
date = "2024-02-08"

[pkg.cargo]
version = "0.76.0 (c84b36747 2024-01-18)"

[pkg.cargo.target.x86_64-unknown-linux-gnu]
available = true
url = "https://static.rust-lang.org/dist/2024-02-08/cargo-1.76.0-x86_64-unknown-linux-gnu.tar.gz"
hash = "5ddc1b5e4a2e7d0b3a7a9e1f7b1c6b0e8a3f1d2c4b5a69788796a5b4c3d2e1f0"

[pkg.rust]
version = "1.76.0 (07dca489a 2024-02-04)"
git_commit_hash = "07dca489ac2d933c78d3c5158e3f43beefeb02ce"

[pkg.rust.target.x86_64-unknown-linux-gnu]
available = true
url = "https://static.rust-lang.org/dist/2024-02-08/rust-1.76.0-x86_64-unknown-linux-gnu.tar.gz"
hash = "9b7ba6a5c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6e7f8"

[pkg.rust-std]
version = "1.76.0 (07dca489a 2024-02-04)"

[pkg.rust-std.target.x86_64-unknown-linux-gnu]
available = true
url = "https://static.rust-lang.org/dist/2024-02-08/rust-std-1.76.0-x86_64-unknown-linux-gnu.tar.gz"
hash = "1f2e3d4c5b6a79887766554433221100ffeeddccbbaa99887766554433221100"

[pkg.rust-std.target.aarch64-apple-darwin]
available = true
url = "https://static.rust-lang.org/dist/2024-02-08/rust-std-1.76.0-aarch64-apple-darwin.tar.gz"
hash = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"

[pkg.rust-std.target.i686-unknown-haiku]
available = false

[pkg.rust-std.target."thumbv8m.main-none-eabi"]
available = true
url = "https://static.rust-lang.org/dist/2024-02-08/rust-std-1.76.0-thumbv8m.main-none-eabi.tar.gz"
hash = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100"

[pkg.rust-std.target.wasm32-unknown-unknown]
available = true
url = "https://static.rust-lang.org/dist/2024-02-08/rust-std-1.76.0-wasm32-unknown-unknown.tar.gz"
hash = "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9"

[renames.rls]
to = "rls-preview"
)toml";

// A manifest list of `count` dated nightlies from 2100-01-01 on, a year apart: dates of one length,
// so their byte order is their date order.
inline std::string dated_nightlies(int count) {
    std::string manifest_list;
    for (int year = 2100; year < 2100 + count; ++year) {
        manifest_list += "static.rust-lang.org/dist/" + std::to_string(year) + "-01-01/channel-rust-nightly.toml\n";
    }
    return manifest_list;
}
