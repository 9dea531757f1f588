/*
 * Exercises download_package, which brings one lock file package into
 * dependencies/<name>/<version>. It reuses a verified archive or downloads and checks a new one,
 * then unpacks it into package with a .tolvane-ok marker holding the lower-case checksum. The
 * PackageFetch fixture runs each fetch against a local HTTPS server and collects the progress
 * records sent on a channel. It checks that every record carries the package label and the 7 and 3
 * passed in, and that no temporary hidden entry is left. The tests cover reuse, replacing broken
 * archives and packages, clearing leftovers of ended runs, failed downloads, progress intervals
 * and refused names.
 */
#include "dependencies/download/package_fetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "dependencies/download/archive_download.h"
#include "dependencies/download/package_names.h"
#include "platform/process_id.h"
#include "platform/sha256.h"
#include "support/crate_archive.h"
#include "support/fake_tools.h"
#include "support/folder_snapshot.h"
#include "support/holder_process.h"
#include "support/https_server.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// "stage bytes length" of each record; the length as "-" when absent.
std::vector<std::string> described(const std::vector<DownloadProgress>& records) {
    std::vector<std::string> lines;
    for (const DownloadProgress& record : records) {
        // An empty content_length prints "-", so "Extracting 0 -" is a record with no byte count
        // and no length.
        lines.push_back(record.stage + " " + std::to_string(record.bytes) + " " +
                        (record.content_length ? std::to_string(*record.content_length) : "-"));
    }
    return lines;
}

const std::string kManifest = "[package]\nname = \"demo\"\nversion = \"1.0.0\"\n";
const std::string kLibrary = "pub fn answer() -> u32 { 42 }\n";
// The archive's files sit under demo-1.0.0/ while the tests find them directly under package/, so
// unpacking drops that top folder.
const std::string kArchive = crate_archive({{"demo-1.0.0/Cargo.toml", kManifest}, {"demo-1.0.0/src/lib.rs", kLibrary}});
// The path download_package requests, /crates/<name>/<name>-<version>.crate, as the first request
// check confirms.
const std::string kArchivePath = "/crates/demo/demo-1.0.0.crate";
// Decimal text of the archive size, which the download and verify records show as bytes and
// length.
const std::string kSize = std::to_string(kArchive.size());

// result is true when the fetch downloaded the archive and false when it used one already on disk,
// even if it unpacked again; records are the progress it sent.
struct Fetch {
    Result<bool> result;
    std::vector<DownloadProgress> records;
};

class PackageFetch : public ::testing::Test {
protected:
    Fetch fetch(const LockPackage& package) {
        // Taken first, so that only hidden entries the fetch adds are judged afterwards.
        const auto hidden_before = hidden_entries(project_.path());
        auto [sender, receiver] = make_channel<DownloadProgress>();
        // open_or_create_folder makes dependencies when absent, so every fetch starts with that
        // folder; the refusal test relies on this when it expects the folder to exist and be
        // empty.
        const FolderHandle dependencies =
            FolderHandle::open(project_.path()).value().open_or_create_folder("dependencies").value();
        // 7 and 3 become each record's total and index, which are checked below.
        Fetch done{download_package(client_, server_.base_url(), dependencies, package, sender, 7, 3), {}};
        // drain collects the records already on the channel.
        const auto batch = receiver.drain();
        done.records.assign(batch.items.begin(), batch.items.end());
        for (const DownloadProgress& record : done.records) {
            EXPECT_EQ(record.label, package.name + " " + package.version);
            EXPECT_EQ(record.total, 7U);
            EXPECT_EQ(record.index, 3U);
        }
        // No temporary entry stays: the only hidden entry a fetch may add is the package's marker.
        const fs::path marker = dependencies_ / package.name / package.version / "package" / ".tolvane-ok";
        // Any hidden entry that was not there before must be the marker itself, so a leftover
        // temporary download or staging folder fails here.
        for (const std::string& entry : hidden_entries(project_.path())) {
            const bool there_before = std::ranges::find(hidden_before, entry) != hidden_before.end();
            EXPECT_TRUE(there_before || entry == utf8_from_path(marker)) << entry;
        }
        return done;
    }
    Fetch fetch() { return fetch(demo_); }

    // Only the body is set here; the answer's other fields, such as status or a cut, keep what the
    // caller gave. Each call replaces the answer at kArchivePath.
    void serve(const std::string& body, HttpsAnswer answer = {}) {
        answer.body = body;
        server_.answer(kArchivePath, std::move(answer));
    }

    // Counts every request since the fixture began, across all the fetches of one test.
    std::size_t requests() const { return server_.requests().size(); }

    // Members are initialised in declaration order, which matters here: client_ needs server_'s CA
    // file, and each path builds on the one above it.
    HttpsServer server_;
    // The client trusts the test server's own CA file, so HTTPS works against it.
    HttpClient client_ = HttpClient::create({.ca_file = server_.ca_file()}).value();
    TempFolder project_{"tolvane-package-fetch"};
    fs::path dependencies_ = project_.path() / "dependencies";
    fs::path version_folder_ = dependencies_ / "demo" / "1.0.0";
    fs::path archive_ = version_folder_ / "demo-1.0.0.crate";
    fs::path package_ = version_folder_ / "package";
    fs::path marker_ = package_ / ".tolvane-ok";
    // The checksum is the archive's hex SHA-256, in lower case as the marker check expects.
    LockPackage demo_{.name = "demo", .version = "1.0.0", .checksum = sha256_hex(kArchive)};
};

}  // namespace

TEST_F(PackageFetch, DownloadsVerifiesAndUnpacksThenReusesWhatIsOnDisk) {
    serve(kArchive);
    // Capital digits in the lock file match too.
    const LockPackage package{.name = "demo", .version = "1.0.0", .checksum = upper_case(demo_.checksum)};

    const Fetch first = fetch(package);
    ASSERT_TRUE(first.result.has_value()) << first.result.error();
    EXPECT_TRUE(*first.result);
    // A download sends three records: the start with 0 bytes and the declared length, verification
    // with the full count, and extraction with neither.
    EXPECT_EQ(described(first.records),
              (std::vector<std::string>{"Downloading 0 " + kSize, "Verifying SHA-256 " + kSize + " " + kSize,
                                        "Extracting 0 -"}));
    EXPECT_EQ(read_file(archive_), kArchive);
    EXPECT_EQ(read_file(package_ / "src" / "lib.rs"), kLibrary);
    EXPECT_EQ(read_file(package_ / ".tolvane-ok"), demo_.checksum) << "the checksum in lower case";
    EXPECT_EQ(server_.requests().at(0).path, kArchivePath);
    // The request carries no query string.
    EXPECT_EQ(server_.requests().at(0).query, "");

    // The archive and marked package are now on disk, so the second fetch returns false, sends
    // only a verify record and makes no request.
    const Fetch second = fetch(package);
    ASSERT_TRUE(second.result.has_value()) << second.result.error();
    EXPECT_FALSE(*second.result);
    EXPECT_EQ(described(second.records), std::vector<std::string>{"Verifying SHA-256 0 -"});
    EXPECT_EQ(requests(), 1U);
}

// Each case leaves something at archive_ that is not the expected archive. Every case is expected
// to end in a fresh download and unpack, while victim, outside dependencies, stays untouched.
TEST_F(PackageFetch, ReplacesWhatDoesNotBelongAtTheArchivePath) {
    serve(kArchive);
    const fs::path victim = project_.path() / "victim";
    write_file(victim, "mine");
    const struct {
        const char* situation;
        std::function<void()> prepare;
        std::vector<std::string> records;
        bool needs_links = false;
    } cases[] = {
        {"a corrupt archive beside a complete package",
         [&] {
             // The corrupt archive is verified first and fails, then downloaded again; the
             // complete-looking package beside it is replaced, which is why four records are
             // expected.
             write_file(archive_, "not the archive");
             write_file(package_ / "Cargo.toml", "[package]\n");
             write_file(package_ / "stale.rs", "old");
         },
         {"Verifying SHA-256 0 -", "Downloading 0 " + kSize, "Verifying SHA-256 " + kSize + " " + kSize,
          "Extracting 0 -"}},
        {"a folder at the archive path",
         [&] { write_file(archive_ / "inside", "x"); },
         {"Downloading 0 " + kSize, "Verifying SHA-256 " + kSize + " " + kSize, "Extracting 0 -"}},
        {"a leftover temporary download that links elsewhere",
         [&] {
             fs::create_directories(version_folder_);
             // Uses this process's own temporary download name, so the fetch meets a link at the
             // very name it writes to; the final check on victim shows nothing was written through
             // it.
             const std::string leftover = ".demo-1.0.0.crate.download-" + std::to_string(process_id());
             fs::create_symlink(victim, version_folder_ / leftover);
         },
         {"Downloading 0 " + kSize, "Verifying SHA-256 " + kSize + " " + kSize, "Extracting 0 -"},
         true},
    };
    for (const auto& c : cases) {
        // Link cases are skipped where the system cannot make symbolic links.
        if (c.needs_links && !symbolic_links_work()) continue;
        // Each case starts with no dependencies folder at all.
        fs::remove_all(dependencies_);
        c.prepare();
        const Fetch done = fetch();
        ASSERT_TRUE(done.result.has_value()) << c.situation << ": " << done.result.error();
        EXPECT_TRUE(*done.result) << c.situation;
        EXPECT_EQ(described(done.records), c.records) << c.situation;
        EXPECT_EQ(read_file(archive_), kArchive) << c.situation;
        // stale.rs being gone shows that the package was unpacked afresh rather than merged into.
        EXPECT_FALSE(fs::exists(package_ / "stale.rs")) << c.situation;
        EXPECT_TRUE(fs::is_regular_file(package_ / "src" / "lib.rs")) << c.situation;
    }
    EXPECT_EQ(read_file(victim), "mine");
}

// After one full fetch, each case spoils only the package folder and keeps the verified archive.
// The fetch unpacks again without downloading, so it returns false and the server sees one request
// in total.
TEST_F(PackageFetch, UnpacksAgainFromAVerifiedArchiveWithoutDownloading) {
    serve(kArchive);
    TempFolder elsewhere("tolvane-package-elsewhere");
    write_file(elsewhere.path() / "keep.txt", "mine");
    const struct {
        const char* situation;
        std::function<void()> prepare;
        bool needs_links = false;
    } cases[] = {
        {"package without Cargo.toml",
         [&] {
             // A package lacking Cargo.toml counts as incomplete; the leftover file shows that the
             // old folder is removed, not topped up.
             fs::remove(package_ / "Cargo.toml");
             write_file(package_ / "leftover", "x");
         }},
        {"package is a file", [&] { write_file(package_, "x"); }},
        {"package is a link to a folder elsewhere", [&] { fs::create_directory_symlink(elsewhere.path(), package_); },
         true},
    };
    // The first fetch downloads and unpacks, giving every case a verified archive to unpack from.
    ASSERT_TRUE(fetch().result.has_value());
    for (const auto& c : cases) {
        if (c.needs_links && !symbolic_links_work()) continue;
        fs::remove_all(package_);
        c.prepare();
        const Fetch done = fetch();
        ASSERT_TRUE(done.result.has_value()) << c.situation << ": " << done.result.error();
        EXPECT_FALSE(*done.result) << c.situation;
        EXPECT_EQ(described(done.records), (std::vector<std::string>{"Verifying SHA-256 0 -", "Extracting 0 -"}))
            << c.situation;
        // A link at package is replaced by a real folder, and the check on keep.txt shows nothing
        // was removed through the link.
        EXPECT_FALSE(fs::is_symlink(package_)) << c.situation;
        EXPECT_TRUE(fs::is_regular_file(package_ / "Cargo.toml")) << c.situation;
        EXPECT_FALSE(fs::exists(package_ / "leftover")) << c.situation;
    }
    EXPECT_EQ(read_file(elsewhere.path() / "keep.txt"), "mine");
    EXPECT_EQ(requests(), 1U);
}

// Only the archive is put in place, so no request is ever made. Each case leaves a package that
// looks unpacked but lacks a marker holding exactly this checksum as a regular file. For these the
// fetch unpacks again and drops stale.rs. A marker with the checksum in capitals still counts, so
// that package is kept as it is.
TEST_F(PackageFetch, UnpacksAgainAPackageNotMarkedCompleteForTheVerifiedArchive) {
    TempFolder elsewhere("tolvane-package-elsewhere");
    write_file(elsewhere.path() / "marker", demo_.checksum);
    // The archive's own files and one it does not hold.
    const auto unpack = [&] {
        write_file(package_ / "Cargo.toml", kManifest);
        write_file(package_ / "src" / "lib.rs", kLibrary);
        write_file(package_ / "stale.rs", "old");
    };
    const auto unpack_with_marker = [&](const std::string& text) {
        unpack();
        write_file(marker_, text);
    };
    // unpacked_again false means the package is kept as it is and stale.rs survives; needs_links
    // marks cases skipped where links cannot be made.
    const struct {
        const char* situation;
        std::function<void()> prepare;
        bool unpacked_again = true;
        bool needs_links = false;
    } cases[] = {
        {"a package shipped with the project",
         [&] {
             // A manifest with no marker is unpacked over too, so Cargo.toml ends as kManifest.
             write_file(package_ / "Cargo.toml", "[package]\nname = \"shipped\"\n");
             write_file(package_ / "stale.rs", "old");
         }},
        // As an interrupted unpack or an earlier version of the program leaves it.
        {"a package without a marker", unpack},
        {"a marker naming another checksum", [&] { unpack_with_marker(sha256_hex("another archive")); }},
        {"a marker holding more than the checksum", [&] { unpack_with_marker(demo_.checksum + "\n"); }},
        {"a marker holding part of the checksum", [&] { unpack_with_marker(demo_.checksum.substr(0, 63)); }},
        {"a folder at the marker's name",
         [&] {
             unpack();
             write_file(marker_ / "inside", demo_.checksum);
         }},
        {"a marker that links to a file naming the checksum",
         [&] {
             unpack();
             // The linked file holds the right checksum, yet the link does not count as a marker,
             // and the final check shows the file outside is left as it was.
             fs::create_symlink(elsewhere.path() / "marker", marker_);
         },
         true, true},
        {"a marker naming the checksum in capitals", [&] { unpack_with_marker(upper_case(demo_.checksum)); }, false},
    };
    for (const auto& c : cases) {
        if (c.needs_links && !symbolic_links_work()) continue;
        fs::remove_all(dependencies_);
        // The verified archive is written before each case, so only the package and its marker
        // differ between cases.
        write_file(archive_, kArchive);
        c.prepare();
        const Fetch done = fetch();
        ASSERT_TRUE(done.result.has_value()) << c.situation << ": " << done.result.error();
        EXPECT_FALSE(*done.result) << c.situation;
        std::vector<std::string> records{"Verifying SHA-256 0 -"};
        if (c.unpacked_again) records.push_back("Extracting 0 -");
        EXPECT_EQ(described(done.records), records) << c.situation;
        EXPECT_EQ(fs::exists(package_ / "stale.rs"), !c.unpacked_again) << c.situation;
        EXPECT_EQ(read_file(package_ / "Cargo.toml"), kManifest) << c.situation;
        EXPECT_EQ(read_file(package_ / "src" / "lib.rs"), kLibrary) << c.situation;
        // symlink_status looks at the marker entry itself, so a link or folder left at its name
        // fails here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(marker_))) << c.situation;
        if (c.unpacked_again) {
            // After a fresh unpack the marker holds the checksum exactly; in the capitals case the
            // marker is left as it was and not checked.
            EXPECT_EQ(read_file(marker_), demo_.checksum) << c.situation;
        }
    }
    EXPECT_EQ(read_file(elsewhere.path() / "marker"), demo_.checksum);
    EXPECT_EQ(requests(), 0U);
}

// Sets up entries named like staging folders and temporary downloads for three kinds of owner: a
// live holder process, an id no system hands out, and this process. The fetch is expected to
// remove the leftovers of the ended id and of this process, but to keep the running process's
// entries and every name that does not fit the pattern.
TEST_F(PackageFetch, ClearsTheLeftoversOfEndedRunsAndKeepsThoseOfRunningOnes) {
    // Another run at work in the same project.
    FakeTools tools;
    // The holder records its process id and then waits for a release file, so it keeps running
    // through the fetch.
    tools.on_any("holder").record_process_id().wait_for_file("release");
    Holder holder(tools);
    ASSERT_TRUE(holder.ready());
    const std::string running = std::to_string(holder.id());
    // Beyond any id the systems hand out (Linux stops at 2^22).
    ASSERT_FALSE(process_running(2147483644));
    const std::string ended = "2147483644";
    const std::string own = std::to_string(process_id());

    // Named so that its temporary downloads begin as staging folders do.
    const std::string archive = crate_archive({{"extract-1.0.0/Cargo.toml", "[package]\nname = \"extract\"\n"}});
    server_.answer("/crates/extract/extract-1.0.0.crate", {.body = archive});
    const LockPackage package{.name = "extract", .version = "1.0.0", .checksum = sha256_hex(archive)};
    // This first fetch creates the version folder and leaves a verified, marked package, so the
    // fetch below only verifies.
    ASSERT_TRUE(fetch(package).result.has_value());
    const fs::path version_folder = dependencies_ / "extract" / "1.0.0";
    const std::string download = ".extract-1.0.0.crate.download-";

    TempFolder elsewhere("tolvane-package-elsewhere");
    write_file(elsewhere.path() / "keep" / "file", "mine");
    // Leftovers are made both as folders with nested content and as plain files.
    const auto folder_at = [&](const std::string& name) { write_file(version_folder / name / "inner" / "file", "x"); };
    const auto file_at = [&](const std::string& name) { write_file(version_folder / name, "x"); };
    // A staging leftover is cleared only as .extract-<pid>-<digits>, and a temporary download only
    // as this package's .crate.download-<digits>, with a pid that is not running or is this
    // process's own. An overlong digit run still counts. Extra or missing parts, a missing leading
    // dot, another package's download, or a running pid keep the entry.
    const struct {
        std::string name;
        std::function<void(const std::string&)> make;
        bool cleared;
        bool needs_links = false;
    } entries[] = {
        {".extract-" + ended + "-1712345678123456789", folder_at, true},
        {".extract-" + own + "-5", folder_at, true},
        {".extract-" + ended + "-6", file_at, true},
        {".extract-" + ended + "-7",
         [&](const std::string& name) {
             fs::create_directory_symlink(elsewhere.path() / "keep", version_folder / name);
         },
         true, true},
        {download + ended, file_at, true},
        {download + own, folder_at, true},
        // More digits than any id has.
        {download + "99999999999999999999999", file_at, true},
        {".extract-" + running + "-9", folder_at, false},
        {download + running, file_at, false},
        {".extract-abc", folder_at, false},
        {".extract-" + ended, folder_at, false},
        {".extract-" + ended + "-", folder_at, false},
        {".extract--1", folder_at, false},
        {".extract-" + ended + "-1x", folder_at, false},
        {".extract-" + ended + "-1.old", folder_at, false},
        {"extract-" + ended + "-1", folder_at, false},
        {"x.download-" + ended, file_at, false},
        {download, file_at, false},
        {download + "1a", file_at, false},
        {download + ended + ".part", file_at, false},
        {".demo-1.0.0.crate.download-" + ended, file_at, false},
    };
    for (const auto& entry : entries) {
        // Link entries are not made where links do not work, so their names then exist nowhere.
        if (!entry.needs_links || symbolic_links_work()) entry.make(entry.name);
    }
    // The expected state is the folder as set up, minus every cleared entry and everything beneath
    // it, so kept entries must survive unchanged.
    auto expected = snapshot(version_folder);
    std::erase_if(expected, [&](const auto& item) {
        return std::ranges::any_of(entries, [&](const auto& entry) {
            // Matching name + "/" drops a cleared folder's contents without also dropping a
            // sibling whose name merely starts with the same text.
            return entry.cleared && (item.first == entry.name || item.first.starts_with(entry.name + "/"));
        });
    });
    const auto outside = snapshot(elsewhere.path());

    const Fetch done = fetch(package);

    ASSERT_TRUE(done.result.has_value()) << done.result.error();
    EXPECT_FALSE(*done.result);
    // The package is still reused, and clearing leftovers sends no record of its own.
    EXPECT_EQ(described(done.records), std::vector<std::string>{"Verifying SHA-256 0 -"});
    EXPECT_EQ(snapshot(version_folder), expected);
    // Removing the link leftover does not reach into the folder it points to.
    EXPECT_EQ(snapshot(elsewhere.path()), outside);
    EXPECT_TRUE(holder.running());
}

// Each failure must leave neither archive nor package, and the demo and version folders the fetch
// created must be gone.
TEST_F(PackageFetch, FailedDownloadsLeaveNoArchiveAndNoTemporaryFile) {
    // A 300000-byte body leaves room to cut the connection part way through.
    const std::string large(300000, 'z');
    const struct {
        const char* situation;
        std::optional<HttpsAnswer> answer;
        std::string checksum;
        std::string error_start;
        // Cases keep the client's usual streamed time limit, except the timeout case, which lowers
        // it to 2 s.
        std::chrono::seconds time_limit = HttpClientOptions{}.streamed_time_limit;
    } cases[] = {
        {"404", std::nullopt, demo_.checksum, "Download failed: HTTP status client error (404 Not Found)"},
        {"server error", HttpsAnswer{.status = 503, .body = kArchive}, demo_.checksum,
         "Download failed: HTTP status server error (503"},
        {"cut connection", HttpsAnswer{.body = large, .cut_after = 100000}, sha256_hex(large),
         "Download read failed: "},
        // The response has arrived once its headers have; losing the body is a read failure.
        {"cut before the body", HttpsAnswer{.body = large, .cut_after = 0}, sha256_hex(large),
         "Download read failed: "},
        {"wrong checksum", HttpsAnswer{.body = kArchive}, sha256_hex("other"), "SHA-256 checksum mismatch."},
        {"empty body", HttpsAnswer{.body = ""}, demo_.checksum, "SHA-256 checksum mismatch."},
        {"past the time limit", HttpsAnswer{.body = large, .endless = true, .pause_between_pieces = 100ms},
         sha256_hex(large),
         "Download read failed: error decoding response body for url (" + server_.url(kArchivePath) +
             "): operation timed out: the request took longer than 2 s",
         2s},
    };
    for (const auto& c : cases) {
        fs::remove_all(dependencies_);
        // The 404 case comes first and sets no answer, so its request hits a path the server has
        // nothing for; every later case sets one.
        if (c.answer) server_.answer(kArchivePath, *c.answer);
        // A new client per case applies that case's time limit.
        client_ = HttpClient::create({.streamed_time_limit = c.time_limit, .ca_file = server_.ca_file()}).value();
        const Fetch done = fetch({.name = "demo", .version = "1.0.0", .checksum = c.checksum});
        ASSERT_FALSE(done.result.has_value()) << c.situation;
        EXPECT_TRUE(done.result.error().starts_with(c.error_start)) << c.situation << ": " << done.result.error();
        EXPECT_FALSE(fs::exists(archive_)) << c.situation;
        EXPECT_FALSE(fs::exists(package_)) << c.situation;
        EXPECT_FALSE(fs::exists(dependencies_ / "demo")) << c.situation << ": the folders it made are gone";
    }
}

// After a good fetch, the lock's checksum changes to an archive the server does not yet give. Each
// failing download must leave the version folder exactly as it was. Only the final delivery of the
// new archive replaces both archive and package.
TEST_F(PackageFetch, AFailedDownloadKeepsTheArchiveAndPackageAlreadyThere) {
    serve(kArchive);
    ASSERT_TRUE(fetch().result.has_value());
    const auto before = snapshot(version_folder_);
    // The lock file now names another archive, which the server does not deliver at first.
    const std::string newer = crate_archive({{"demo-1.0.0/Cargo.toml", "[package]\nname = \"demo\"\n# newer\n"}});
    const LockPackage changed{.name = "demo", .version = "1.0.0", .checksum = sha256_hex(newer)};
    const struct {
        const char* situation;
        HttpsAnswer answer;
        std::string error_start;
    } cases[] = {
        {"no archive on the server", {.status = 404}, "Download failed: "},
        {"a cut connection", {.body = std::string(300000, 'z'), .cut_after = 100000}, "Download read failed: "},
        {"the old archive on the server", {.body = kArchive}, "SHA-256 checksum mismatch."},
    };
    for (const auto& c : cases) {
        server_.answer(kArchivePath, c.answer);
        const Fetch done = fetch(changed);
        ASSERT_FALSE(done.result.has_value()) << c.situation;
        EXPECT_TRUE(done.result.error().starts_with(c.error_start)) << c.situation << ": " << done.result.error();
        EXPECT_EQ(snapshot(version_folder_), before) << c.situation;
    }

    serve(newer);
    const Fetch done = fetch(changed);
    ASSERT_TRUE(done.result.has_value()) << done.result.error();
    EXPECT_TRUE(*done.result);
    EXPECT_EQ(read_file(archive_), newer);
    EXPECT_EQ(read_file(package_ / "Cargo.toml"), "[package]\nname = \"demo\"\n# newer\n");
    // src belonged only to the old archive, so its absence shows the package was replaced, not
    // merged.
    EXPECT_FALSE(fs::exists(package_ / "src")) << "the old package went";
}

// No answer is served, so every fetch fails. dependencies must end as it began: folders the fetch
// made are removed, while an existing version folder, even an empty one, and other versions stay.
TEST_F(PackageFetch, AFailedPackageRemovesOnlyTheEmptyFoldersItMade) {
    const struct {
        const char* situation;
        std::function<void()> prepare;
    } cases[] = {
        {"nothing there yet", [] {}},
        {"another version there", [&] { write_file(dependencies_ / "demo" / "0.9.0" / "keep", "mine"); }},
        {"an empty version folder there", [&] { fs::create_directories(version_folder_); }},
    };
    for (const auto& c : cases) {
        fs::remove_all(dependencies_);
        // dependencies is made before the snapshot, so only folders below it can be the fetch's
        // own.
        fs::create_directories(dependencies_);
        c.prepare();
        const auto before = snapshot(dependencies_);
        const Fetch done = fetch();
        ASSERT_FALSE(done.result.has_value()) << c.situation;
        EXPECT_EQ(snapshot(dependencies_), before) << c.situation;
    }
}

// Calls download_archive directly to see its records: one at the start, one each time at least
// 262144 more bytes have arrived, and the verification. The length appears only when the server
// declares one.
TEST_F(PackageFetch, ReportsEvery262144BytesAndTheDeclaredLengthOnlyWhenThereIsOne) {
    const FolderHandle folder = FolderHandle::open(project_.path()).value();
    const fs::path temporary = project_.path() / ".download";
    const fs::path archive = project_.path() / "body";
    const auto download = [&](std::size_t size, bool declare_length) {
        const std::string body(size, 'b');
        server_.answer("/body", {.body = body, .declare_length = declare_length});
        auto [sender, receiver] = make_channel<DownloadProgress>();
        const LockPackage package{.name = "b", .version = "1", .checksum = sha256_hex(body)};
        const auto done =
            download_archive(client_, server_.url("/body"), sender, 7, 3, "b 1", folder, ".download", package, "body");
        EXPECT_TRUE(done.has_value()) << size << ": " << done.error();
        EXPECT_EQ(read_file(archive), body) << size;
        EXPECT_FALSE(fs::exists(temporary)) << size;
        const auto batch = receiver.drain();
        return std::vector<DownloadProgress>(batch.items.begin(), batch.items.end());
    };

    // 262143 bytes stay below one interval, so no record follows the start; exactly 262144 adds
    // one.
    EXPECT_EQ(described(download(262143, true)),
              (std::vector<std::string>{"Downloading 0 262143", "Verifying SHA-256 262143 262143"}));
    EXPECT_EQ(described(download(262144, true)),
              (std::vector<std::string>{"Downloading 0 262144", "Downloading 262144 262144",
                                        "Verifying SHA-256 262144 262144"}));
    // Without a declared length the records show "-" while the byte counts are unchanged.
    EXPECT_EQ(described(download(262144, false)),
              (std::vector<std::string>{"Downloading 0 -", "Downloading 262144 -", "Verifying SHA-256 262144 -"}));

    // Where a report falls depends on how the body arrives; each one is 262,144 bytes or more past the last.
    const auto records = download(600000, true);
    // 600000 bytes cover two full intervals, so there are four records in all.
    ASSERT_EQ(records.size(), 4U) << testing::PrintToString(described(records));
    EXPECT_EQ(records[0].bytes, 0U);
    EXPECT_GE(records[1].bytes, 262144U);
    EXPECT_GE(records[2].bytes, records[1].bytes + 262144);
    EXPECT_EQ(records[3].stage, "Verifying SHA-256");
    EXPECT_EQ(records[3].bytes, 600000U);
}

// Each case must fail with the exact text, send no record, leave dependencies empty and make no
// request.
TEST_F(PackageFetch, RefusesUnsafeNamesAndChecksumsBeforeTouchingTheDisk) {
    const std::string checksum = demo_.checksum;
    const struct {
        LockPackage package;
        std::string error;
    } cases[] = {
        {{"", "1.0.0", checksum}, "Invalid package name or version."},
        {{"demo", "", checksum}, "Invalid package name or version."},
        {{".", "1.0.0", checksum}, "Invalid package name or version."},
        {{"demo", "..", checksum}, "Invalid package name or version."},
        {{"../demo", "1.0.0", checksum}, "Invalid package name or version."},
        {{"demo", "1.0/0", checksum}, "Invalid package name or version."},
        {{"demo", "1.0\\0", checksum}, "Invalid package name or version."},
        {{"C:demo", "1.0.0", checksum}, "Invalid package name or version."},
        {{"de mo", "1.0.0", checksum}, "Invalid package name or version."},
        {{"d\xC3\xA9mo", "1.0.0", checksum}, "Invalid package name or version."},
        {{"demo", "1.0.0", ""}, "Invalid SHA-256 checksum in Cargo.lock."},
        {{"demo", "1.0.0", checksum.substr(1)}, "Invalid SHA-256 checksum in Cargo.lock."},
        {{"demo", "1.0.0", checksum + "0"}, "Invalid SHA-256 checksum in Cargo.lock."},
        {{"demo", "1.0.0", checksum.substr(1) + "g"}, "Invalid SHA-256 checksum in Cargo.lock."},
        // A bad name wins over a bad checksum.
        {{"demo", "/", "x"}, "Invalid package name or version."},
    };
    for (const auto& c : cases) {
        const Fetch done = fetch(c.package);
        EXPECT_EQ(done.result, std::unexpected(c.error)) << c.package.name << " " << c.package.version;
        EXPECT_TRUE(done.records.empty());
    }
    EXPECT_TRUE(fs::is_empty(dependencies_));
    EXPECT_EQ(requests(), 0U);
}

TEST(PackageNames, AcceptVersionsWithBuildMetadataDotsAndHyphens) {
    // is_safe_name accepts lower and capital letters, digits, dots, hyphens, underscores and plus
    // signs.
    for (const char* name : {"serde", "serde_json", "1.0.219", "0.3.0-alpha.1+build.5", "windows-sys", "A.b"}) {
        EXPECT_TRUE(is_safe_name(name)) << name;
    }
    // Sixty-four hex digits pass in lower case, capitals and digits mixed.
    EXPECT_TRUE(is_checksum_text(std::string(32, 'a') + std::string(16, 'F') + std::string(16, '9')));
}
