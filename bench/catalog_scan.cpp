// Time of loading a channel's targets from a 1 MB channel manifest served over local HTTPS, and of
// the line scan alone. Prints the median of several runs of each.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "online/catalog_server.h"
#include "online/release_channels.h"

namespace {

using Clock = std::chrono::steady_clock;

// 1 << 20 is 1,048,576 bytes; channel_manifest stops only once a whole section has pushed the text
// past it, so the manifest ends slightly larger.
constexpr std::size_t kManifestSize = 1 << 20;
// The in-memory scan gets five times the runs of the HTTPS fetch; each count is passed as the runs
// of median_milliseconds.
constexpr int kScanRuns = 50;
constexpr int kFetchRuns = 10;

// Packages and target triples of the kind a nightly channel manifest lists.
constexpr std::array kPackages = {"cargo",      "clippy-preview", "llvm-tools-preview", "miri-preview", "rls-preview",
                                  "rust",       "rust-analysis",  "rust-analyzer-preview", "rust-docs", "rust-mingw",
                                  "rust-src",   "rust-std",       "rustc",              "rustc-dev",    "rustc-docs",
                                  "rustfmt-preview", "reproducible-artifacts", "rust-docs-json-preview"};
// Ten architectures by ten systems give 100 targets, and target_names adds three dotted ones, for
// 103 in all.
constexpr std::array kArchitectures = {"x86_64", "i686",   "aarch64", "armv7",   "riscv64gc",
                                       "powerpc64le", "s390x", "mips64", "loongarch64", "sparc64"};
constexpr std::array kSystems = {"unknown-linux-gnu", "unknown-linux-musl", "pc-windows-msvc", "pc-windows-gnu",
                                 "apple-darwin",      "unknown-freebsd",    "linux-android",   "unknown-netbsd",
                                 "unknown-none",      "unknown-uefi"};

// Builds 64 lowercase hex digits, each (seed * 2654435761 + i * 40503) mod 16 in size_t
// arithmetic; for seed 0 the digits run 0, 7, e, ... because 40503 mod 16 is 7.
std::string hash_of(std::size_t seed) {
    std::string hash;
    for (std::size_t i = 0; i < 64; ++i) hash += "0123456789abcdef"[(seed * 2654435761U + i * 40503U) % 16];
    return hash;
}

std::vector<std::string> target_names() {
    std::vector<std::string> targets;
    for (const char* architecture : kArchitectures) {
        for (const char* system : kSystems) targets.push_back(std::string(architecture) + "-" + system);
    }
    // Dotted names are quoted keys.
    for (const char* dotted : {"thumbv8m.main-none-eabi", "thumbv8m.main-none-eabihf", "thumbv8m.base-none-eabi"}) {
        // The quotes become part of the name, so the header reads
        // [pkg.rust.target."thumbv8m.main-none-eabi"]; channel_manifest strips them again for the
        // file name.
        targets.push_back('"' + std::string(dotted) + '"');
    }
    return targets;
}

// Target sections of every package until the text reaches `size` bytes.
std::string channel_manifest(std::size_t size) {
    std::string text = "manifest-version = \"2\"\ndate = \"2024-02-08\"\n\n[pkg.rust]\n"
                       "version = \"1.78.0-nightly (8ace7ea1f 2024-02-07)\"\n\n";
    const std::vector<std::string> targets = target_names();
    std::size_t section = 0;
    while (text.size() < size) {
        // Each package covers 103 consecutive sections and then the next one starts, cycling
        // through all 18: section 105 gives package index 1, clippy-preview, and target index 2.
        const std::string package = kPackages[(section / targets.size()) % kPackages.size()];
        const std::string& target = targets[section % targets.size()];
        std::string file = package + "-nightly-" + target;
        // Dotted targets lose their quotes here, so the URLs hold the bare name while the section
        // header keeps the quoted key.
        std::erase(file, '"');
        const std::string base = "https://static.rust-lang.org/dist/2024-02-08/" + file;
        text += "[pkg." + package + ".target." + target + "]\n";
        // One section in seven, those with section mod 7 equal to 3, is marked unavailable, so the
        // scan has targets to skip.
        text += section % 7 == 3 ? "available = false\n" : "available = true\n";
        text += "url = \"" + base + ".tar.gz\"\nhash = \"" + hash_of(section) + "\"\n";
        text += "xz_url = \"" + base + ".tar.xz\"\nxz_hash = \"" + hash_of(section + 1) + "\"\n\n";
        ++section;
    }
    return text;
}

template <class Work>
double median_milliseconds(int runs, Work work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::ranges::sort(times);
    // The element at size / 2 of the sorted times is index 25 of 50 runs or index 5 of 10, the
    // upper of the two middle values when the count is even.
    return times[times.size() / 2];
}

}  // namespace

int main() {
    const std::string manifest = channel_manifest(kManifestSize);
    std::size_t scanned = 0;
    // The stored count is what the fetch result is checked against later.
    const double scan = median_milliseconds(kScanRuns, [&] { scanned = available_targets(manifest).size(); });

    HttpsServer server;
    server.answer("/dist/channel-rust-nightly.toml", {.body = manifest});
    std::size_t fetched = 0;
    bool failed = false;
    const double fetch = median_milliseconds(kFetchRuns, [&] {
        const auto targets = fetch_channel_targets(endpoints_of(server), "nightly");
        // With |=, a failure in any run is kept, while fetched holds only the last run's count.
        failed |= !targets.has_value();
        fetched = targets ? targets->size() : 0;
    });
    // Timings are printed only when the fetched list has as many targets as the scan found.
    if (failed || fetched != scanned) {
        std::fprintf(stderr, "fetch_channel_targets did not give the scanned targets\n");
        return 1;
    }
    std::printf("channel manifest: %zu bytes, %zu available targets\n", manifest.size(), scanned);
    std::printf("scan alone (available_targets), median of %d: %.2f ms\n", kScanRuns, scan);
    std::printf("fetch_channel_targets over local HTTPS, median of %d: %.2f ms\n", kFetchRuns, fetch);
    return 0;
}
