#include "platform/archive_extract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/crate_archive.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

Result<void> unpack(const std::string& bytes, const fs::path& folder, std::uint64_t limit) {
    const fs::path archive = folder.parent_path() / "archive.tar.gz";
    std::ofstream(archive, std::ios::binary) << bytes;
    auto file = InputFile::open(archive);
    if (!file) return std::unexpected(file.error());
    return unpack_tar_gz(*file, folder, limit);
}

}  // namespace

TEST(ArchiveEntryPath, RefusesRootsDrivesAndParentComponents) {
    for (const char* path : {"x-1.0/Cargo.toml", "x-1.0/", "./x-1.0/a", "x-1.0/..a/b", "x-1.0/a..", "x-1.0/a:b"}) {
        EXPECT_TRUE(is_contained_entry_path(path)) << path;
    }
    for (const char* path : {"", "/etc/passwd", "\\x", "C:x", "c:\\x", "..", "../x", "x/..", "x/../../y", "x\\..\\y"}) {
        EXPECT_FALSE(is_contained_entry_path(path)) << path;
    }
}

TEST(UnpackTarGz, StopsOnceTheUnpackedBytesPassTheLimit) {
    TempFolder root("tolvane-unpack");
    const fs::path folder = root.path() / "staging";
    fs::create_directory(folder);
    const std::string megabyte(1 << 20, '\0');
    const std::string archive = crate_archive({{"x/a", megabyte}, {"x/b", megabyte}, {"x/c", megabyte}});

    EXPECT_EQ(unpack(archive, folder, 3 << 20), Result<void>());
    fs::remove_all(folder);
    fs::create_directory(folder);
    EXPECT_EQ(unpack(archive, folder, (3 << 20) - 1),
              std::unexpected(std::string("unpacked size exceeds the limit of 3145727 bytes")));
    EXPECT_EQ(fs::file_size(folder / "x" / "a") + fs::file_size(folder / "x" / "b"), 2U << 20);
    EXPECT_LT(fs::file_size(folder / "x" / "c"), 1U << 20);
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
                             folder, 1 << 20);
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
