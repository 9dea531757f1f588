#include "platform/folder_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "support/folder_snapshot.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// The step's error, empty when it succeeded.
template <typename T>
std::string error_of(const Result<T>& result) {
    return result ? std::string() : result.error();
}

std::vector<std::string> sorted_names(const FolderHandle& folder) {
    auto names = folder.names().value();
    std::ranges::sort(names);
    return names;
}

}  // namespace

TEST(FolderHandle, ListsTheNamesInsideOnceEachWithoutEnteringAnything) {
    TempFolder root("tolvane-folder-handle");
    write_file(root.path() / "outside" / "not listed", "x");
    const fs::path project = root.path() / "project";
    write_file(project / "file", "x");
    write_file(project / ".hidden", "x");
    write_file(project / path_from_utf8(unicode_folder_name) / "inside", "x");
    std::vector<std::string> expected = {".hidden", "file", unicode_folder_name};
    if (symbolic_links_work()) {
        fs::create_directory_symlink(root.path() / "outside", project / "link");
        expected.push_back("link");
    }
    std::ranges::sort(expected);
    const FolderHandle folder = FolderHandle::open(project).value();

    EXPECT_EQ(sorted_names(folder), expected);
    EXPECT_EQ(sorted_names(folder), expected) << "a second listing starts from the top again";
    EXPECT_EQ(sorted_names(folder.open_folder(unicode_folder_name).value()), std::vector<std::string>{"inside"});
    fs::create_directory(project / "empty");
    EXPECT_EQ(sorted_names(folder.open_folder("empty").value()), std::vector<std::string>{});
}

TEST(FolderHandle, RefusesWhatIsNotAFolderOfItsOwn) {
    TempFolder root("tolvane-folder-handle");
    const fs::path outside = root.path() / "outside";
    write_file(outside / "file", "mine");
    write_file(root.path() / "project" / "file", "x");
    fs::create_directories(root.path() / "project" / "folder");
    const bool links = symbolic_links_work();
    if (links) {
        fs::create_directory_symlink(outside, root.path() / "project" / "folder link");
        fs::create_symlink(outside / "file", root.path() / "project" / "file link");
    }
    std::error_code no_hard_link;
    fs::create_hard_link(outside / "file", root.path() / "project" / "hard link", no_hard_link);
    const FolderHandle project = FolderHandle::open(root.path() / "project").value();
    const struct {
        const char* situation;
        std::function<std::string()> step;
        std::string error;
        // Whether this system could make what the case needs.
        bool available = true;
    } cases[] = {
        {"a file entered", [&] { return error_of(project.open_folder("file")); },
         "file is not a folder"},
        {"a file entered or created", [&] { return error_of(project.open_or_create_folder("file")); },
         "file is not a folder"},
        {"a folder read", [&] { return error_of(project.open_file("folder")); },
         "folder is not a regular file"},
        {"a link entered", [&] { return error_of(project.open_folder("folder link")); },
         "folder link is a link, not a folder", links},
        {"a link entered or created",
         [&] { return error_of(project.open_or_create_folder("folder link")); },
         "folder link is a link, not a folder", links},
        {"a link read", [&] { return error_of(project.open_file("file link")); }, "", links},
        {"a link written", [&] { return error_of(project.create_file("file link")); }, "", links},
        {"a file written again", [&] { return error_of(project.create_file("file")); }, ""},
        {"a hard link written", [&] { return error_of(project.create_file("hard link")); }, "", !no_hard_link},
    };
    const auto before = snapshot(root.path());
    for (const auto& c : cases) {
        if (!c.available) continue;
        const std::string error = c.step();
        if (c.error.empty()) {
            EXPECT_FALSE(error.empty()) << c.situation;
        } else {
            EXPECT_EQ(error, c.error) << c.situation;
        }
    }
    EXPECT_EQ(snapshot(root.path()), before);
}

TEST(FolderHandle, TellsWhetherItMadeTheFolderAndRemovesOnlyAnEmptyOne) {
    TempFolder root("tolvane-folder-handle");
    const FolderHandle folder = FolderHandle::open(root.path()).value();
    bool created = false;
    ASSERT_TRUE(folder.open_or_create_folder("new", &created).has_value());
    EXPECT_TRUE(created);
    ASSERT_TRUE(folder.open_or_create_folder("new", &created).has_value());
    EXPECT_FALSE(created);
    write_file(root.path() / "new" / "inside", "x");
    EXPECT_FALSE(folder.remove_empty_folder("new").has_value());
    EXPECT_TRUE(fs::is_regular_file(root.path() / "new" / "inside"));
    fs::remove(root.path() / "new" / "inside");
    EXPECT_TRUE(folder.remove_empty_folder("new").has_value());
    EXPECT_FALSE(fs::exists(root.path() / "new"));
}

TEST(FolderHandle, StaysWithTheFolderItEnteredWhenALinkTakesItsName) {
    TempFolder root("tolvane-folder-handle");
    const fs::path outside = root.path() / "outside";
    write_file(outside / "keep", "mine");
    fs::create_directories(root.path() / "project" / "inner");
    const FolderHandle inner =
        FolderHandle::open(root.path() / "project").value().open_folder("inner").value();

    std::error_code error;
    fs::rename(root.path() / "project" / "inner", root.path() / "project" / "moved", error);
#ifdef _WIN32
    // A folder held open keeps its name, so no link can take it.
    EXPECT_TRUE(error);
    return;
#endif
    ASSERT_FALSE(error) << error.message();
    if (!symbolic_links_work()) GTEST_SKIP() << "this system makes no symbolic links";
    fs::create_directory_symlink(outside, root.path() / "project" / "inner");
    const auto before = snapshot(outside);

    ASSERT_TRUE(inner.create_file("written").value().write("new").has_value());
    ASSERT_TRUE(inner.create_folder("folder").has_value());
    ASSERT_TRUE(inner.rename("written", inner, "renamed").has_value());
    write_file(inner.path() / "through the path", "new");
    ASSERT_TRUE(inner.remove_tree("folder").has_value());
    EXPECT_EQ(sorted_names(inner), (std::vector<std::string>{"renamed", "through the path"}));

    EXPECT_EQ(snapshot(outside), before);
    const fs::path moved = root.path() / "project" / "moved";
    EXPECT_EQ(read_file(moved / "renamed"), "new");
    EXPECT_EQ(read_file(moved / "through the path"), "new");
    EXPECT_FALSE(fs::exists(moved / "folder"));
}
