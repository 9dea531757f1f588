// Another program swapping the project's folders for links while download runs go on: nothing may be
// written outside the project. Linux only, for its atomic exchange of two names.
#ifdef __linux__

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "dependencies/download/download_run.h"
#include "platform/folder_handle.h"
#include "platform/sha256.h"
#include "platform/utf8_path.h"
#include "support/crate_archive.h"
#include "support/eventually.h"
#include "support/folder_snapshot.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kNames = {"x", "y", "z"};

// Many files in several folders, so that a run spends its time among the folders being swapped.
std::string many_files_archive(const std::string& top) {
    std::vector<ArchiveFile> files{{top + "/Cargo.toml", "[package]\n"}};
    for (int i = 0; i < 60; ++i) {
        files.push_back({top + "/src/f" + std::to_string(i) + ".rs", "// " + std::to_string(i) + "\n"});
        files.push_back({top + "/src/deep/g" + std::to_string(i) + ".rs", "// deep\n"});
    }
    return crate_archive(files);
}

// A project whose lock file names the packages and whose verified archives are in place, so runs need
// no server.
void write_project(const fs::path& project) {
    std::string lock = "version = 3\n";
    for (const std::string& name : kNames) {
        const std::string archive = many_files_archive(name + "-1.0");
        write_file(project / "dependencies" / name / "1.0" / (name + "-1.0.crate"), archive);
        lock += "\n[[package]]\nname = \"" + name + "\"\nversion = \"1.0\"\n"
                "source = \"registry+https://github.com/rust-lang/crates.io-index\"\nchecksum = \"" +
                sha256_hex(archive) + "\"\n";
    }
    write_file(project / "Cargo.lock", lock);
}

// The unpacked packages go again, so the next run unpacks them once more; whatever is swapped at the
// moment is left alone.
void remove_packages(const fs::path& project) {
    const auto project_folder = FolderHandle::open(project);
    if (!project_folder) return;
    const auto dependencies = project_folder->open_folder("dependencies");
    if (!dependencies) return;
    for (const std::string& name : kNames) {
        const auto name_folder = dependencies->open_folder(name);
        if (!name_folder) continue;
        const auto version = name_folder->open_folder("1.0");
        if (version && version->kind_of("package") == EntryKind::Folder) (void)version->remove_tree("package");
    }
}

// The folders a run passes through at this moment: the dependencies folder, each version folder, each
// staging folder and the folders inside it.
std::vector<fs::path> swap_targets(const fs::path& project) {
    std::vector<fs::path> targets{project / "dependencies"};
    std::error_code error;
    for (const std::string& name : kNames) {
        const fs::path version = project / "dependencies" / name / "1.0";
        targets.push_back(version);
        for (fs::directory_iterator it(version, error); !error && it != fs::directory_iterator(); it.increment(error)) {
            if (!it->path().filename().string().starts_with(".extract-")) continue;
            const fs::path top = it->path() / (name + "-1.0");
            for (const fs::path& staged : {it->path(), top, top / "src", top / "src" / "deep"}) {
                targets.push_back(staged);
            }
        }
    }
    return targets;
}

bool exchange(const fs::path& a, const fs::path& b) {
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// Puts the link in the folder's place and, a moment later, the folder back, each in one step. When the
// run removed the link meanwhile (it was at a staging folder's name), the folder is dropped and the link
// made again.
bool swap_briefly(const fs::path& folder, const fs::path& link, const fs::path& outside) {
    if (!exchange(folder, link)) return false;
    std::this_thread::yield();
    if (!exchange(folder, link)) {
        fs::remove_all(link);
        fs::create_directory_symlink(outside, link);
    }
    return true;
}

}  // namespace

TEST(FolderSwap, LinksSwappedInDuringRunsNeverLeadAWriteOutsideTheProject) {
    TempFolder root("tolvane-folder-swap");
    const fs::path project = root.path() / "project";
    const fs::path outside = root.path() / "outside";
    write_file(outside / "keep", "mine");
    write_project(project);
    const auto before = snapshot(outside);

    std::atomic<bool> stop = false;
    std::atomic<int> runs = 0;
    std::atomic<int> swaps = 0;
    std::thread runner([&] {
        // Nothing is ever fetched: the archives are in place and verified.
        const Endpoints endpoints{.static_files = "https://127.0.0.1:9"};
        while (!stop) {
            auto [sender, receiver] = make_channel<DownloadProgress>();
            (void)download_dependencies(utf8_from_path(project), std::move(sender), endpoints);
            remove_packages(project);
            ++runs;
        }
    });
    std::thread swapper([&] {
        const fs::path link = root.path() / "link";
        fs::create_directory_symlink(outside, link);
        while (!stop) {
            for (const fs::path& target : swap_targets(project)) {
                if (swap_briefly(target, link, outside)) ++swaps;
            }
        }
    });
    const bool enough = eventually([&] { return runs >= 100 && swaps >= 500; });
    stop = true;
    runner.join();
    swapper.join();

    ASSERT_TRUE(enough) << runs << " runs, " << swaps << " swaps";
    EXPECT_EQ(snapshot(outside), before);
}

#endif
