// A disk that fills while a package is unpacked. Without privileges a full disk is out of reach, so a
// child process runs the unpack with a file size limit: past it every write fails (EFBIG), as writes do
// on a full disk. POSIX only: Windows has no such limit.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dependencies/download/archive_extraction.h"
#include "support/crate_archive.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr rlim_t kFileSizeLimit = 1 << 20;

// The unpack's error text, from a child process whose files cannot grow past the limit.
std::string extract_with_file_size_limit(const fs::path& version_folder, const std::string& archive_name,
                                         const std::string& checksum) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = kFileSizeLimit, .rlim_max = kFileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = extract_archive(FolderHandle::open(version_folder).value(), archive_name, checksum);
        const std::string text = result ? "succeeded" : result.error();
        (void)!write(pipe_ends[1], text.data(), text.size());
        _exit(0);
    }
    close(pipe_ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, count);
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return text;
}

}  // namespace

TEST(FullDisk, AWriteThatFailsFailsTheUnpackAndLeavesOnlyTheArchive) {
    TempFolder root("tolvane-full-disk");
    const fs::path version_folder = root.path() / "x" / "1.0";
    std::string big;
    for (int i = 0; big.size() < 4 * kFileSizeLimit; ++i) big += "line " + std::to_string(i) + "\n";
    const std::string archive = crate_archive({{"x-1.0/Cargo.toml", "[package]\n"}, {"x-1.0/src/big.rs", big}});
    write_file(version_folder / "x-1.0.crate", archive);

    const std::string checksum = sha256_hex(archive);
    const std::string error = extract_with_file_size_limit(version_folder, "x-1.0.crate", checksum);

    EXPECT_TRUE(error.starts_with("Could not extract archive: could not write x-1.0/src/big.rs: ")) << error;
    EXPECT_FALSE(fs::exists(version_folder / "package"));
    EXPECT_EQ(hidden_entries(version_folder), std::vector<std::string>());
    EXPECT_EQ(read_file(version_folder / "x-1.0.crate"), archive);

    // With room again, the same archive unpacks whole.
    ASSERT_EQ(extract_archive(FolderHandle::open(version_folder).value(), "x-1.0.crate", checksum), Result<void>());
    EXPECT_EQ(read_file(version_folder / "package" / "src" / "big.rs"), big);
}

#endif
