#include "platform/archive_extract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/crate_archive.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

Result<void> unpack(const std::string& bytes, const fs::path& folder, const UnpackLimits& limits) {
    const fs::path archive = folder.parent_path() / "archive.tar.gz";
    std::ofstream(archive, std::ios::binary) << bytes;
    auto file = InputFile::open(archive);
    if (!file) return std::unexpected(file.error());
    const auto target = FolderHandle::open(folder);
    if (!target) return std::unexpected(target.error());
    return unpack_tar_gz(*file, *target, limits);
}

const UnpackLimits kRoomy{.bytes = 1 << 20, .entries = 100, .depth = 16};

}  // namespace

TEST(ArchiveEntryPath, RefusesRootsDrivesAndDotComponents) {
    for (const char* path : {"x-1.0/Cargo.toml", "x-1.0/", "x-1.0/..a/b", "x-1.0/a..", "x-1.0/.a", "x-1.0/a:b"}) {
        EXPECT_TRUE(is_contained_entry_path(path)) << path;
    }
    for (const char* path : {"", "/etc/passwd", "\\x", "C:x", "c:\\x", "..", "../x", "x/..", "x/../../y", "x\\..\\y",
                             ".", "./", "./x-1.0/a", "x/.", "x/./y", "x\\.\\y"}) {
        EXPECT_FALSE(is_contained_entry_path(path)) << path;
    }
}

TEST(ArchiveEntryPath, DepthCountsTheNamedLevels) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"x", 1}, {"x/", 1}, {"x/a/b.rs", 3}, {"x//a", 2}, {"x\\a\\b", 3}, {"x/a/b/", 3}};
    for (const auto& [path, depth] : cases) EXPECT_EQ(entry_path_depth(path), depth) << path;
}

TEST(UnpackTarGz, StopsBeforeTheFileThatWouldPassTheByteLimit) {
    TempFolder root("tolvane-unpack");
    const fs::path folder = root.path() / "staging";
    fs::create_directory(folder);
    const std::string megabyte(1 << 20, '\0');
    const std::string archive = crate_archive({{"x/a", megabyte}, {"x/b", megabyte}, {"x/c", megabyte}});
    UnpackLimits limits = kRoomy;

    limits.bytes = 3 << 20;
    EXPECT_EQ(unpack(archive, folder, limits), Result<void>());
    fs::remove_all(folder);
    fs::create_directory(folder);
    limits.bytes = (3 << 20) - 1;
    EXPECT_EQ(unpack(archive, folder, limits),
              std::unexpected(std::string("unpacked size exceeds the limit of 3145727 bytes")));
    EXPECT_EQ(fs::file_size(folder / "x" / "a") + fs::file_size(folder / "x" / "b"), 2U << 20);
    EXPECT_FALSE(fs::exists(folder / "x" / "c"));
}

TEST(UnpackTarGz, EachLimitRefusesTheFirstEntryPastIt) {
    const ArchiveFile link{.path = "x/link", .type = ArchiveEntryType::Symlink, .link = "a"};
    struct Case {
        const char* situation;
        std::vector<ArchiveFile> entries;
        UnpackLimits limits;
        std::string error;
    };
    const Case cases[] = {
        {"files that fill the byte limit", {{"x/a", std::string(1000, 'a')}, {"x/b", std::string(24, 'b')}},
         {.bytes = 1024, .entries = 100, .depth = 16}, ""},
        {"a sparse file declared larger than it",
         {{.path = "x/hole", .contents = "x", .sparse_size = 1ull << 40}}, kRoomy,
         "unpacked size exceeds the limit of 1048576 bytes"},
        {"entries that fill the entry limit", {{"x/a", "a"}, {"x/b", "b"}, link},
         {.bytes = 1 << 20, .entries = 3, .depth = 16}, ""},
        {"one more, a skipped one", {{"x/a", "a"}, {"x/b", "b"}, link, {"x/c", "c"}},
         {.bytes = 1 << 20, .entries = 3, .depth = 16}, "archive holds more than 3 entries"},
        {"a path as deep as the limit", {{"x/a/b/c.rs", ""}}, {.bytes = 1 << 20, .entries = 100, .depth = 4}, ""},
        {"a folder one level deeper", {{.path = "x/a/b/c/d/", .type = ArchiveEntryType::Folder}},
         {.bytes = 1 << 20, .entries = 100, .depth = 4}, "entry path is nested deeper than 4 levels: x/a/b/c/d/"},
    };
    for (const Case& c : cases) {
        TempFolder root("tolvane-unpack");
        const fs::path folder = root.path() / "staging";
        fs::create_directory(folder);
        const auto result = unpack(crate_archive(c.entries), folder, c.limits);
        if (c.error.empty()) {
            EXPECT_EQ(result, Result<void>()) << c.situation;
        } else {
            EXPECT_EQ(result, std::unexpected(c.error)) << c.situation;
            // Refused before anything of it was written.
            EXPECT_FALSE(fs::exists(folder / c.entries.back().path)) << c.situation;
        }
    }
}

// Windows has no permission bits or umask to check.
#ifndef _WIN32
#include <sys/stat.h>

TEST(UnpackTarGz, DropsSpecialBitsAndAppliesTheUmask) {
    TempFolder root("tolvane-unpack");
    const fs::path folder = root.path() / "staging";
    fs::create_directory(folder);
    const mode_t mask = umask(022);
    const auto done = unpack(crate_archive({{.path = "x", .type = ArchiveEntryType::Folder, .mode = 01000},
                                            {.path = "x/run", .contents = "#!/bin/sh\n", .mode = 06777},
                                            {.path = "x/plain", .contents = "", .mode = 0600}}),
                             folder, kRoomy);
    umask(mask);
    ASSERT_EQ(done, Result<void>());
    const auto mode_of = [](const fs::path& path) {
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_mode & 07777;
    };
    EXPECT_EQ(mode_of(folder / "x"), 0700U);
    EXPECT_EQ(mode_of(folder / "x" / "run"), 0755U);
    EXPECT_EQ(mode_of(folder / "x" / "plain"), 0600U);
}
#endif
