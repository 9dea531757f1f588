/*
 * Tests extract_archive, which unpacks a gzip tar crate archive in an opened version folder into a
 * "package" folder there. It also writes a ".tolvane-ok" marker holding the lower-case checksum.
 * The main test builds archives that try to escape the folder through paths, symlinks and
 * hardlinks, or to exhaust size, entry count, depth or path length. It snapshots the whole
 * temporary tree before and after, proving nothing outside the new package changed. Further tests
 * check that a refused archive leaves no descriptor or hidden entry behind and how the expected
 * folder name is derived. They also check that the held folder handle, not the path, decides where
 * unpacking happens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "dependencies/download/archive_extraction.h"
#include "support/crate_archive.h"
#include "support/folder_snapshot.h"
#include "support/system_error_texts.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "support/wine.h"

namespace fs = std::filesystem;

namespace {

// In capitals, as a lock file may hold it; the marker holds it in lower case.
const std::string kChecksum = upper_case(sha256_hex("x-1.0"));

// Opens the folder by path and unpacks the named archive in it against kChecksum; value() assumes
// the folder opens.
Result<void> extract_in(const fs::path& version_folder, const std::string& archive_name) {
    return extract_archive(FolderHandle::open(version_folder).value(), archive_name, kChecksum);
}

// The smallest manifest under the expected top folder x-1.0; the success checks read its text
// back.
const ArchiveFile kManifest{"x-1.0/Cargo.toml", "[package]\n"};

// One hostile archive: a label for failure messages, a builder given the outside folder's path,
// the expected error and an extra check run on the unpacked package.
struct Hostile {
    const char* situation;
    std::function<std::string(const fs::path& outside)> archive;
    // Empty when unpacking succeeds; otherwise the whole text, or its start when it ends in the unpacker's words.
    std::string error;
    // False when the text ends in the unpacker's or system's own words; then only its start is
    // compared, and the error must be longer than it.
    bool whole_error = true;
    // By default, no extra check.
    std::function<void(const fs::path& package)> check = [](const fs::path&) {};
};

}  // namespace

TEST(ArchiveExtraction, HostileArchivesChangeNothingOutsideTheirFolder) {
    // Wraps a fixed entry list as a builder that ignores the outside path.
    const auto archive_of = [](std::vector<ArchiveFile> entries) {
        return [entries](const fs::path&) { return crate_archive(entries); };
    };
    const std::string leaves = "Could not extract archive: entry path leaves the target folder: ";
    const std::string link_leaves = "Could not extract archive: hardlink target leaves the target folder: ";
    // How an absolute path of the temporary folder begins: "/" or a drive such as "C:/".
    const std::string system_root = fs::temp_directory_path().root_name().string() + "/";
    // Each 200-character name plus its slash adds 201 characters, so the loop stops after 21 names
    // at 4226 characters; "/deep.rs" makes 4234.
    std::string long_path = "x-1.0";
    // Long names rather than many levels, so it stays within the depth limit.
    while (long_path.size() < 4200) long_path += "/" + std::string(200, 'n');
    long_path += "/deep.rs";
    // Fits a path, but not one open folder per level under a common descriptor limit.
    std::string deep_tree = "x-1.0";
    // 1900 levels of "/d" after "x-1.0" give 5 + 2 × 1900 = 3805 characters.
    for (int level = 0; level < 1900; ++level) deep_tree += "/d";
    std::vector<ArchiveFile> many_entries{kManifest};
    // 50,000 symlinks plus the manifest make 50,001 entries, one past the limit named in the
    // expected error.
    for (int i = 0; i < 50'000; ++i) {
        many_entries.push_back({.path = "x-1.0/l" + std::to_string(i), .type = ArchiveEntryType::Symlink, .link = "a"});
    }
    // Cases with an empty error must unpack, and their check looks at what became of the tricky
    // entries; the rest must fail with their text. The sparse case declares 10 GiB (10 << 30)
    // against a limit of 536870912 bytes, which is 512 MiB.
    const Hostile cases[] = {
        {"a ../ entry", archive_of({kManifest, {"x-1.0/../../../outside/victim", "changed"}}),
         leaves + "x-1.0/../../../outside/victim"},
        {"a ../ entry at the top", archive_of({{"../evil", "x"}, kManifest}), leaves + "../evil"},
        {"an absolute path",
         [](const fs::path& outside) { return crate_archive({kManifest, {(outside / "victim").string(), "changed"}}); },
         leaves + system_root, false},
        {"a symlink out of the folder, then a write through it",
         [](const fs::path& outside) {
             // Neither link is written as a symlink, so the later entries land inside the package:
             // link/victim becomes a file there, and the outside victim keeps its text.
             return crate_archive({kManifest,
                                   {.path = "x-1.0/link", .type = ArchiveEntryType::Symlink, .link = outside.string()},
                                   {"x-1.0/link/victim", "changed"},
                                   {.path = "x-1.0/up", .type = ArchiveEntryType::Symlink, .link = "../../../outside"},
                                   {"x-1.0/up/new", "changed"}});
         },
         "", true,
         [](const fs::path& package) {
             EXPECT_FALSE(fs::is_symlink(package / "link"));
             EXPECT_EQ(read_file(package / "link" / "victim"), "changed");
             EXPECT_FALSE(fs::is_symlink(package / "up"));
         }},
        {"a symlink in place of the top folder",
         [](const fs::path& outside) {
             // The top folder arrives first as a symlink to outside, yet the manifest must still
             // end up in a real folder.
             return crate_archive({{.path = "x-1.0", .type = ArchiveEntryType::Symlink, .link = outside.string()},
                                   kManifest});
         },
         "", true, [](const fs::path& package) { EXPECT_FALSE(fs::is_symlink(package)); }},
        {"a hardlink to an outside file",
         archive_of(
             {kManifest, {.path = "x-1.0/hard", .type = ArchiveEntryType::Hardlink, .link = "../outside/victim"}}),
         link_leaves + "../outside/victim"},
        {"a hardlink to an absolute path",
         [](const fs::path& outside) {
             return crate_archive(
                 {kManifest,
                  {.path = "x-1.0/hard", .type = ArchiveEntryType::Hardlink, .link = (outside / "victim").string()}});
         },
         link_leaves + system_root, false},
        {"a hardlink inside the folder",
         archive_of(
             {kManifest, {.path = "x-1.0/copy", .type = ArchiveEntryType::Hardlink, .link = "x-1.0/Cargo.toml"}}),
         "", true, [](const fs::path& package) { EXPECT_FALSE(fs::exists(package / "copy")); }},
        {"a device entry",
         archive_of({kManifest, {.path = "x-1.0/null", .type = ArchiveEntryType::CharacterDevice, .mode = 0666}}),
         "", true, [](const fs::path& package) { EXPECT_FALSE(fs::exists(fs::symlink_status(package / "null"))); }},
        {"its own completion marker, as a file",
         archive_of({kManifest, {"x-1.0/.tolvane-ok", sha256_hex("another archive")}})},
        {"its own completion marker, as a folder",
         archive_of({kManifest, {"x-1.0/.tolvane-ok/inside", "x"}})},
        {"a wrong top folder", archive_of({{"y-1.0/Cargo.toml", "[package]\n"}}),
         "Archive does not contain the expected package folder."},
        {"a corrupt gzip stream",
         [](const fs::path&) {
             std::string bytes = crate_archive({kManifest, {"x-1.0/src/lib.rs", std::string(5000, 'q')}});
             // Right after the gzip header: a deflate block of the reserved type.
             bytes[10] = static_cast<char>(0xFF);
             return bytes;
         },
         "Could not extract archive: ", false},
        {"a truncated gzip stream",
         [](const fs::path&) {
             const std::string bytes = crate_archive({kManifest, {"x-1.0/src/lib.rs", "pub fn f() {}\n"}});
             // Half the bytes stop the stream midway, which must fail rather than leave a partial
             // package.
             return bytes.substr(0, bytes.size() / 2);
         },
         "Could not extract archive: ", false},
#ifndef _WIN32
        // The writer would change the process's working folder to reach a path this long.
        {"a path longer than the system allows",
         archive_of({kManifest, {long_path, "x"}}),
         "Could not extract archive: entry path is too long: " + long_path},
#endif
        {"a sparse file of 10 GiB with one byte of data",
         archive_of({kManifest, {.path = "x-1.0/hole", .contents = "x", .sparse_size = 10ull << 30}}),
         "Could not extract archive: unpacked size exceeds the limit of 536870912 bytes"},
        {"more entries than any crate holds", archive_of(many_entries),
         "Could not extract archive: archive holds more than 50000 entries"},
        {"a tree 1900 levels deep",
         archive_of({kManifest, {.path = deep_tree + "/", .type = ArchiveEntryType::Folder}}),
         "Could not extract archive: entry path is nested deeper than 64 levels: " + deep_tree + "/"},
        {"a file in place of the folder itself", archive_of({{".", "x"}, kManifest}), leaves + "."},
        {"plain tar without gzip", [](const fs::path&) { return std::string(1024, '\0'); },
         "Could not extract archive: ", false},
    };
    for (const Hostile& c : cases) {
        // Each case gets a fresh root holding outside/victim and the version folder x/1.0 with the
        // archive in it.
        TempFolder root("tolvane-hostile");
        const fs::path outside = root.path() / "outside";
        write_file(outside / "victim", "original");
        const fs::path version_folder = root.path() / "x" / "1.0";
        const fs::path archive = version_folder / "x-1.0.crate";
        // The builder gets the outside folder so that cases can aim absolute paths and links at
        // it.
        write_file(archive, c.archive(outside));
        // The snapshot covers the whole root, including the outside folder and the archive.
        const auto before = snapshot(root.path());

        const auto result = extract_in(version_folder, "x-1.0.crate");

        auto after = snapshot(root.path());
        if (c.error.empty()) {
            ASSERT_TRUE(result.has_value()) << c.situation << ": " << result.error();
            EXPECT_EQ(read_file(version_folder / "package" / "Cargo.toml"), "[package]\n") << c.situation;
            const fs::path marker = version_folder / "package" / ".tolvane-ok";
            // symlink_status requires a real file, not a link or a folder that the archive put in
            // the marker's place.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(marker))) << c.situation;
            // The marker holds the lower-case digest even though kChecksum is upper case, and a
            // marker shipped inside the archive is replaced.
            EXPECT_EQ(read_file(marker), sha256_hex("x-1.0")) << c.situation;
            c.check(version_folder / "package");
            // Only entries under x/1.0/package are dropped, so the comparison still catches any
            // other new or changed path.
            std::erase_if(after, [](const auto& entry) { return entry.first.starts_with("x/1.0/package"); });
        } else {
            ASSERT_FALSE(result.has_value()) << c.situation;
            if (c.whole_error) {
                EXPECT_EQ(result.error(), c.error) << c.situation;
            } else {
                EXPECT_TRUE(result.error().starts_with(c.error)) << c.situation << ": " << result.error();
                // A prefix match alone would pass an error with nothing after the prefix;
                // requiring a longer text proves a cause was appended.
                EXPECT_GT(result.error().size(), c.error.size()) << c.situation;
            }
        }
        // The staging folder is gone too, so only the unpacked package may be new.
        EXPECT_EQ(after, before) << c.situation;
    }
}

// Linux shows where each open descriptor leads in /proc/self/fd; a removed file's ends in " (deleted)".
std::vector<std::string> open_descriptors() {
    std::vector<std::string> targets;
    // Each line is the descriptor number, a space and where it leads.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        // With the error_code overload, a link that cannot be read gives an empty target instead
        // of throwing.
        std::error_code error;
        targets.push_back(entry.path().filename().string() + " " + fs::read_symlink(entry.path(), error).string());
    }
    // Sorting makes two listings equal whatever order the folder yields them in.
    std::ranges::sort(targets);
    return targets;
}

TEST(ArchiveExtraction, ARefusedArchiveLeavesNoFileOpen) {
    // Under wine, /proc/self/fd lists the host's descriptors of wine itself.
    if (running_under_wine() || !fs::exists("/proc/self/fd")) {
        GTEST_SKIP() << "this system does not list open descriptors";
    }
    // 4 << 20 is 4 MiB of zeros.
    const std::string zeros(4 << 20, '\0');
    const std::string whole = crate_archive({kManifest, {"x-1.0/zeros", zeros}});
    // Cut within the zeros, so the unpacker stops with their file open.
    const std::string cut = whole.substr(0, whole.size() / 2);
    TempFolder root("tolvane-extract");
    write_file(root.path() / "x-1.0.crate", cut);
    // Taken after the archive is written, so only descriptors that extraction leaves open make a
    // difference.
    const auto before = open_descriptors();

    const auto result = extract_in(root.path(), "x-1.0.crate");

    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().starts_with("Could not extract archive: ")) << result.error();
    // The same numbers lead to the same targets: nothing extra is open, and no descriptor points
    // at a removed file.
    EXPECT_EQ(open_descriptors(), before);
    // No hidden staging entry remains after the failure.
    EXPECT_EQ(hidden_entries(root.path()), std::vector<std::string>());
}

TEST(ArchiveExtraction, AMissingArchiveNamesItself) {
    TempFolder root("tolvane-extract");
    const auto result = extract_in(root.path(), "x-1.0.crate");
    // The error names the archive as given and appends the system's missing-file text, and nothing
    // is created.
    EXPECT_EQ(result, std::unexpected("Could not open x-1.0.crate: " + missing_file_text()));
    EXPECT_TRUE(fs::is_empty(root.path()));
}

TEST(ArchiveExtraction, TheExpectedFolderLosesEveryCrateEnding) {
    TempFolder root("tolvane-extract");
    // With a doubled ending the expected top folder is still x-1.0, so every trailing ".crate" is
    // removed, not just one.
    const fs::path archive = root.path() / "x-1.0.crate.crate";
    write_file(archive, crate_archive({{"x-1.0/Cargo.toml", "[package]\n"}}));
    ASSERT_EQ(extract_in(root.path(), "x-1.0.crate.crate"), Result<void>());
    // The unpacked folder is named "package" whatever the archive's name.
    EXPECT_TRUE(fs::is_regular_file(root.path() / "package" / "Cargo.toml"));
}

TEST(ArchiveExtraction, UnpacksIntoTheFolderItWasGivenWhenALinkTakesItsName) {
    if (!symbolic_links_work()) GTEST_SKIP() << "this system makes no symbolic links";
#ifdef _WIN32
    GTEST_SKIP() << "a folder held open keeps its name on Windows";
#endif
    TempFolder root("tolvane-extract");
    const fs::path outside = root.path() / "outside";
    write_file(outside / "keep", "mine");
    write_file(root.path() / "x" / "1.0" / "x-1.0.crate", crate_archive({kManifest}));
    // The handle is opened before the swap, so it refers to the real folder, which is then renamed
    // to "moved".
    const FolderHandle version_folder = FolderHandle::open(root.path() / "x" / "1.0").value();
    fs::rename(root.path() / "x" / "1.0", root.path() / "x" / "moved");
    // A symlink named 1.0 now leads to outside, which holds a different archive under the same
    // name.
    fs::create_directory_symlink(outside, root.path() / "x" / "1.0");
    write_file(outside / "x-1.0.crate", crate_archive({{"x-1.0/Cargo.toml", "[package]\n# outside\n"}}));
    const auto before = snapshot(outside);

    // Extraction works through the handle: it reads the archive in "moved" and writes there, never
    // following the path to outside.
    ASSERT_EQ(extract_archive(version_folder, "x-1.0.crate", kChecksum), Result<void>());

    EXPECT_EQ(snapshot(outside), before);
    // The manifest lacks the "# outside" line, which proves the archive came from the held folder.
    EXPECT_EQ(read_file(root.path() / "x" / "moved" / "package" / "Cargo.toml"), "[package]\n");
    // The only hidden entry left is the package's marker.
    EXPECT_EQ(hidden_entries(root.path() / "x" / "moved"),
              std::vector<std::string>{utf8_from_path(root.path() / "x" / "moved" / "package" / ".tolvane-ok")});
}
