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
