#include "dependencies/download/package_fetch.h"

#include "platform/file_system.h"
#include "platform/process_id.h"

namespace {

namespace fs = std::filesystem;

// Removes what stands at the path: a folder with everything inside, anything else as a file.
Result<void> clear_path(const fs::path& path, bool is_folder, std::string_view folder_failure,
                        std::string_view file_failure) {
    const auto removed = is_folder ? remove_tree(path) : remove_file(path);
    if (!removed) return std::unexpected(std::string(is_folder ? folder_failure : file_failure) + removed.error());
    return {};
}

bool exists_itself(const fs::path& path) { return entry_kind_no_follow(path) != EntryKind::Missing; }
bool is_folder_itself(const fs::path& path) { return entry_kind_no_follow(path) == EntryKind::Folder; }

}  // namespace

Result<bool> download_package(HttpClient& client, const std::string& static_files,
                              const fs::path& dependencies_folder, const LockPackage& package,
                              const ProgressSender& progress, std::size_t total, std::size_t index) {
    const std::string& name = package.name;
    const std::string& version = package.version;
    if (!is_safe_name(name) || !is_safe_name(version)) {
        return std::unexpected(std::string("Invalid package name or version."));
    }
    if (!is_checksum_text(package.checksum)) {
        return std::unexpected(std::string("Invalid SHA-256 checksum in Cargo.lock."));
    }
    const std::string label = lock_entry_label(name, version);
    const auto report = [&](std::string_view stage) {
        progress.send({.label = label, .stage = std::string(stage), .total = total, .index = index});
    };

    const fs::path version_folder = dependencies_folder / name / version;
    if (auto made = create_folders(version_folder); !made) {
        return std::unexpected("Could not create package folder: " + made.error());
    }
    const std::string archive_name = name + "-" + version + ".crate";
    const fs::path archive_path = version_folder / archive_name;
    const fs::path package_path = version_folder / "package";

    bool downloaded = true;
    if (entry_kind(archive_path) == EntryKind::RegularFile) {
        report(kStageVerifying);
        const auto matches = sha256_file_matches(archive_path, package.checksum);
        if (!matches) return std::unexpected(matches.error());
        downloaded = !*matches;
    }

    if (downloaded) {
        if (exists_itself(archive_path)) {
            const auto cleared = clear_path(archive_path, entry_kind(archive_path) == EntryKind::Folder,
                                            "Could not remove invalid archive path: ",
                                            "Could not remove invalid archive: ");
            if (!cleared) return std::unexpected(cleared.error());
        }
        const std::string url = static_files + "/crates/" + name + "/" + archive_name;
        const fs::path temporary_path =
            version_folder / ("." + archive_name + ".download-" + std::to_string(process_id()));
        if (exists_itself(temporary_path)) {
            if (auto removed = remove_file(temporary_path); !removed) {
                return std::unexpected("Could not remove temporary archive: " + removed.error());
            }
        }
        if (auto fetched = download_archive(client, url, progress, total, index, label, temporary_path, package,
                                            archive_path);
            !fetched) {
            (void)remove_file(temporary_path);
            return std::unexpected(fetched.error());
        }
        // A package unpacked from an earlier archive does not belong to this one, even when complete.
        if (exists_itself(package_path)) {
            const auto cleared = clear_path(package_path, is_folder_itself(package_path),
                                            "Could not remove old package folder: ",
                                            "Could not remove invalid package file: ");
            if (!cleared) return std::unexpected(cleared.error());
        }
    }

    if (entry_kind(package_path / "Cargo.toml") == EntryKind::RegularFile) return downloaded;
    if (exists_itself(package_path)) {
        const auto cleared = clear_path(package_path, is_folder_itself(package_path),
                                        "Could not remove incomplete package: ", "Could not remove invalid package: ");
        if (!cleared) return std::unexpected(cleared.error());
    }
    report(kStageExtracting);
    if (auto extracted = extract_archive(archive_path, version_folder, archive_name); !extracted) {
        return std::unexpected(extracted.error());
    }
    return downloaded;
}
