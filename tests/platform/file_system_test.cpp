#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

TEST(RemoveTree, RemovesLinksThemselvesAndLeavesTheirTargets) {
    if (!symbolic_links_work()) GTEST_SKIP() << "this system makes no symbolic links";
    TempFolder root("tolvane-remove-tree");
    const fs::path target = root.path() / "target";
    fs::create_directories(target / "inner");
    std::ofstream(target / "inner" / "keep") << "mine";
    const fs::path tree = root.path() / "tree";
    fs::create_directories(tree / "a" / "b");
    std::ofstream(tree / "a" / "b" / "file") << "x";
    fs::create_directory_symlink(target, tree / "a" / "folder-link");
    fs::create_symlink(target / "inner" / "keep", tree / "file-link");
    fs::create_directory_symlink(target, root.path() / "top-link");

    EXPECT_EQ(remove_tree(tree), Result<void>());
    EXPECT_EQ(remove_tree(root.path() / "top-link"), Result<void>());
    EXPECT_EQ(entry_kind_no_follow(tree), EntryKind::Missing);
    EXPECT_EQ(entry_kind_no_follow(root.path() / "top-link"), EntryKind::Missing);
    EXPECT_EQ(entry_kind(target / "inner" / "keep"), EntryKind::RegularFile);
    EXPECT_FALSE(remove_tree(root.path() / "missing").has_value());
}

// Descriptor limits are a POSIX matter.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(RemoveTree, ATreeDeeperThanTheDescriptorLimitGoes) {
    TempFolder root("tolvane-remove-tree");
    fs::create_directories(root.path() / "tree" / "d");
    std::ofstream(root.path() / "tree" / "d" / "file") << "x";
    // Made level by level from the one above, so the depth is not bounded by the longest path.
    int folder = open((root.path() / "tree").c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < 3000 && folder >= 0; ++level) {
        mkdirat(folder, "d", 0700);
        const int inner = openat(folder, "d", O_RDONLY | O_DIRECTORY);
        close(folder);
        folder = inner;
    }
    ASSERT_GE(folder, 0);
    close(openat(folder, "file", O_WRONLY | O_CREAT, 0600));
    close(folder);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    const auto removed = remove_tree(root.path() / "tree");
    setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_EQ(removed, Result<void>());
    EXPECT_EQ(entry_kind_no_follow(root.path() / "tree"), EntryKind::Missing);
}
#endif
