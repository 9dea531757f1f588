#include "shell/persistence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/utf8_path.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

using shell::Persistence;
using shell::PersistedState;
using shell::WindowGeometry;

TEST(Persistence, SavesIntoAFolderItMakesAndLoadsWhatWasSaved) {
    const TempFolder root("tolvane-persistence");
    const PersistedState state{WindowGeometry{-20, 35, 1100, 820}, "[Window][menu]\nSize=250,700\n"};
    for (const std::string& name : {std::string("Tolvane"), unicode_folder_name}) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = root.path() / path_from_utf8(name) / "data";
        Persistence(utf8_from_path(folder)).save(state);
        EXPECT_EQ(read_file(folder / "app.ron"), shell::write_app_ron(state));
        EXPECT_FALSE(std::filesystem::exists(folder / "app.ron.tmp")) << "the temporary file became app.ron";

        const PersistedState loaded = Persistence(utf8_from_path(folder)).load();
        EXPECT_EQ(shell::write_app_ron(loaded), shell::write_app_ron(state));
    }
}
