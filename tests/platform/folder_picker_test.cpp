#include "platform/folder_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/current_folder.h"
#include "platform/utf8_path.h"
#include "support/fake_tools.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace {

class NativeFolderPickerTest : public ::testing::Test {
protected:
    FakeTools tools;
    const std::string start = tools.folder().string();
};

TEST_F(NativeFolderPickerTest, ZenityOpensInTheStartFolderAndGivesTheChosenPath) {
    tools.on("zenity", {"--file-selection", "--directory", "--filename=" + start + "/"}).out("/home/me/project\n");
    EXPECT_EQ(native_folder_picker().pick_folder(start), "/home/me/project");
}

TEST_F(NativeFolderPickerTest, TheChosenPathIsDecodedWithReplacement) {
    tools.on_any("zenity").raw_out("/home/\xFFme\r\n");
    EXPECT_EQ(native_folder_picker().pick_folder(std::nullopt), "/home/\xEF\xBF\xBDme");
    EXPECT_EQ(tools.calls(), (std::vector<std::string>{"zenity --file-selection --directory"}));
}

TEST_F(NativeFolderPickerTest, ExitCodeOneIsACancel) {
    tools.on_any("zenity").exit(1);
    EXPECT_EQ(native_folder_picker().pick_folder(start), std::nullopt);
}

TEST_F(NativeFolderPickerTest, KdialogServesWhenZenityIsMissing) {
    tools.on("kdialog", {"--getexistingdirectory", start}).out("/srv/code\n");
    EXPECT_EQ(native_folder_picker().pick_folder(start), "/srv/code");
}

TEST_F(NativeFolderPickerTest, WithoutAPickerProgramItIsACancelWithOneLineOnStandardError) {
    ::testing::internal::CaptureStderr();
    const auto picked = native_folder_picker().pick_folder(start);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(picked, std::nullopt);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(errors.contains("zenity")) << errors;
}

TEST(PickerStartFolderTest, IsTheGivenFolderWhenItExistsElseTheCurrentFolder) {
    const TempFolder unicode_folder("tolvane-" + unicode_folder_name);
    for (const std::filesystem::path& folder : {std::filesystem::temp_directory_path(), unicode_folder.path()}) {
        const std::string existing = utf8_from_path(folder);
        EXPECT_EQ(picker_start_folder(" " + existing + "\t"), existing);
        EXPECT_EQ(picker_start_folder(existing + "/no-such-folder-here"), current_folder_text());
    }
    EXPECT_EQ(picker_start_folder("  "), current_folder_text());
}

}  // namespace
