// A dependency download run over 300 generated crates (about 100 KB, a few dozen files each) from a local
// HTTPS server, against curl, sha256sum and tar doing the same work one package after another.
// Prints the median time of each over a few rounds and their ratio.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dependencies/download/download_run.h"
#include "platform/process.h"
#include "platform/sha256.h"
#include "support/crate_archive.h"
#include "support/https_server.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Each crate has one Cargo.toml and 35 module files of at least 9,200 bytes each, about 322 KB of
// text before crate_archive packs it.
constexpr std::size_t kCrates = 300;
constexpr std::size_t kFilesPerCrate = 36;
constexpr std::size_t kFileBytes = 9200;
// Each round runs the download and the baseline once; with 3 rounds, median takes the middle
// value, index 1.
constexpr int kRounds = 3;

// The archive bytes the server sends, and the hex SHA-256 of those bytes that both the lock file
// and the sha256sum check name.
struct GeneratedCrate {
    std::string name;
    std::string version;
    std::string archive;
    std::string checksum;
};

// Source-like lines: common words with varying identifiers and numbers, about as compressible as code.
std::string source_text(std::uint64_t& seed, std::size_t size) {
    static constexpr const char* kWords[] = {"let", "fn", "pub", "impl", "match", "self", "Result", "Option",
                                             "Some", "None", "return", "mut", "struct", "where", "as", "u64"};
    std::string text;
    // Size is checked only after each line of eight words and its semicolon, so the text
    // overshoots size by up to one line.
    while (text.size() < size) {
        for (int word = 0; word < 8; ++word) {
            // The caller's seed advances in place through a linear congruential step, so every
            // file of every crate draws from one sequence started at 42: files differ from each
            // other, yet repeat from one run to the next.
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top four bits pick one of the 16 words.
            text += kWords[(seed >> 59) & 15];
            // Words 1, 4 and 7 of each line get a suffix such as _48213, taken from bits 20 and up
            // mod 100000.
            if (word % 3 == 1) {
                text += '_';
                text += std::to_string((seed >> 20) % 100000);
            }
            text += ' ';
        }
        text += ";\n";
    }
    return text;
}

std::vector<GeneratedCrate> generate_crates() {
    std::vector<GeneratedCrate> crates;
    std::uint64_t seed = 42;
    for (std::size_t i = 0; i < kCrates; ++i) {
        // For i = 7 this gives name crate7, version 1.7.0 and the archive top folder crate7-1.7.0.
        GeneratedCrate generated{.name = "crate" + std::to_string(i), .version = "1." + std::to_string(i) + ".0"};
        const std::string top = generated.name + "-" + generated.version;
        std::vector<ArchiveFile> files{{top + "/Cargo.toml", "[package]\nname = \"" + generated.name +
                                                                  "\"\nversion = \"" + generated.version + "\"\n"}};
        // The loop starts at 1 because Cargo.toml is file 0, which keeps each crate at exactly
        // kFilesPerCrate files.
        for (std::size_t file = 1; file < kFilesPerCrate; ++file) {
            files.push_back({top + "/src/module" + std::to_string(file) + ".rs", source_text(seed, kFileBytes)});
        }
        generated.archive = crate_archive(files);
        Sha256 digest;
        digest.update(generated.archive);
        generated.checksum = digest.finish_hex();
        crates.push_back(std::move(generated));
    }
    return crates;
}

std::string crate_path(const GeneratedCrate& generated) {
    // For crate7 this is /crates/crate7/crate7-1.7.0.crate; the server registers this path and the
    // baseline fetches it, so both read the same bytes.
    return "/crates/" + generated.name + "/" + generated.name + "-" + generated.version + ".crate";
}

std::string lock_file(const std::vector<GeneratedCrate>& crates) {
    std::string text = "version = 3\n";
    for (const GeneratedCrate& generated : crates) {
        // Every entry gets the same registry source line and its crate's checksum; the run reaches
        // the local server only through the Endpoints that tolvane_run passes.
        text += "\n[[package]]\nname = \"" + generated.name + "\"\nversion = \"" + generated.version +
                "\"\nsource = \"registry+https://github.com/rust-lang/crates.io-index\"\nchecksum = \"" +
                generated.checksum + "\"\n";
    }
    return text;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The same work as a shell script: fetch, check and unpack each archive in turn.
std::string baseline_script(const std::vector<GeneratedCrate>& crates, const HttpsServer& server,
                            const fs::path& dependencies) {
    // With set -e the script ends at the first failed fetch, checksum or unpack, so bash exits
    // nonzero and baseline_run fails with its stderr.
    std::string script = "set -e\n";
    for (const GeneratedCrate& generated : crates) {
        const fs::path version = dependencies / generated.name / generated.version;
        const std::string archive = (version / (generated.name + "-" + generated.version + ".crate")).string();
        // -f turns an HTTP error into a failure, --create-dirs creates the name/version folder
        // that tar later unpacks into, and --cacert trusts the local server's certificate.
        script += "curl -sSf --create-dirs --cacert " + quoted(server.ca_file()) + " -o " + quoted(archive) + " " +
                  quoted(server.url(crate_path(generated))) + "\n";
        // sha256sum -c reads a checksum, two spaces and a path; the <<< here-string is bash
        // syntax, and baseline_run starts bash to run it.
        script += "sha256sum -c --status <<< " + quoted(generated.checksum + "  " + archive) + "\n";
        script += "tar -xzf " + quoted(archive) + " -C " + quoted(version.string()) + "\n";
    }
    return script;
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double tolvane_run(const std::vector<GeneratedCrate>& crates, const Endpoints& endpoints) {
    TempFolder project("tolvane-bench-run");
    // The lock file is written before the clock starts, so only download_dependencies is timed;
    // each round gets a fresh temp folder with nothing downloaded yet.
    std::ofstream(project.path() / "Cargo.lock", std::ios::binary) << lock_file(crates);
    auto [sender, receiver] = make_channel<DownloadProgress>();
    const auto start = Clock::now();
    const auto summary = download_dependencies(project.path().string(), std::move(sender), endpoints);
    const double elapsed = seconds_since(start);
    if (!summary) fail("the download run failed: " + summary.error());
    // All 300 crates must be downloaded; a partial run fails and names the first failure.
    if (summary->downloaded_count != kCrates) {
        fail("the download run fetched " + std::to_string(summary->downloaded_count) + " crates" +
             (summary->failed.empty() ? "" : ", first failure: " + summary->failed.front()));
    }
    return elapsed;
}

double baseline_run(const std::vector<GeneratedCrate>& crates, const HttpsServer& server) {
    TempFolder project("tolvane-bench-baseline");
    const fs::path script = project.path() / "fetch.sh";
    std::ofstream(script, std::ios::binary) << baseline_script(crates, server, project.path() / "dependencies");
    // The timing includes starting bash but not writing the script.
    const auto start = Clock::now();
    const auto ran = run_and_collect(ProcessSpec{.program = "bash", .arguments = {script.string()}});
    const double elapsed = seconds_since(start);
    if (!ran) fail("could not run the baseline: " + ran.error());
    if (!ran->status.success()) fail("the baseline failed: " + ran->stderr_bytes);
    return elapsed;
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::vector<GeneratedCrate> crates = generate_crates();
    HttpsServer server;
    std::size_t archive_bytes = 0;
    for (const GeneratedCrate& generated : crates) {
        server.answer(crate_path(generated), {.body = generated.archive, .content_type = "application/gzip"});
        archive_bytes += generated.archive.size();
    }
    // The run gets the local server's base URL and the same CA file that curl is given.
    const Endpoints endpoints{.static_files = server.base_url(), .ca_file = server.ca_file()};

    std::vector<double> tolvane;
    std::vector<double> baseline;
    // Rounds alternate the two runs against the same server and archives.
    for (int round = 0; round < kRounds; ++round) {
        tolvane.push_back(tolvane_run(crates, endpoints));
        baseline.push_back(baseline_run(crates, server));
    }
    const double ours = median(tolvane);
    const double theirs = median(baseline);
    std::printf("%zu crates, %zu files and %.1f KB per archive on average\n", kCrates, kFilesPerCrate,
                static_cast<double>(archive_bytes) / static_cast<double>(kCrates) / 1024.0);
    std::printf("download run, median of %d: %.3f s\n", kRounds, ours);
    std::printf("curl + sha256sum + tar one after another, median of %d: %.3f s\n", kRounds, theirs);
    // A ratio below 1 means the download run beat the shell script.
    std::printf("ratio: %.2f (goal at most 1.2)\n", ours / theirs);
    return 0;
}
