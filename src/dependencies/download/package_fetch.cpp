#include "dependencies/download/package_fetch.h"

#include "dependencies/download/archive_checksum.h"
#include "dependencies/download/archive_download.h"
#include "dependencies/download/archive_extraction.h"
#include "dependencies/download/leftovers.h"
#include "dependencies/download/package_marker.h"
#include "dependencies/download/package_names.h"
#include "platform/process_id.h"

namespace {

constexpr std::string_view kPackageFolder = "package";

// Everything one package's work needs besides its version folder.
struct PackageJob {
    HttpClient& client;
    const std::string& static_files;
    const LockPackage& package;
    const ProgressSender& progress;
    std::size_t total;
    std::size_t index;
    std::string label;

    void report(std::string_view stage) const {
        progress.send({.label = label, .stage = std::string(stage), .total = total, .index = index});
    }
};

// Removes what stands at the name: a folder with everything inside, anything else (a link included) as a
// file.
Result<void> clear_entry(const FolderHandle& folder, std::string_view name, std::string_view folder_failure,
                         std::string_view file_failure) {
    const bool is_folder = folder.kind_of(name) == EntryKind::Folder;
    const auto removed = is_folder ? folder.remove_tree(name) : folder.remove_file(name);
    if (!removed) return std::unexpected(std::string(is_folder ? folder_failure : file_failure) + removed.error());
    return {};
}

bool exists_itself(const FolderHandle& folder, std::string_view name) {
    return folder.kind_of(name) != EntryKind::Missing;
}

// Only a package this program unpacked whole from the archive counts; one shipped with the project or cut
// short does not.
bool is_complete_package(const FolderHandle& version_folder, std::string_view checksum) {
    const auto package = version_folder.open_folder(kPackageFolder);
    return package && package->kind_of("Cargo.toml") == EntryKind::RegularFile &&
           is_marked_complete(*package, checksum);
}

// Clears what ended runs left in the version folder, downloads the archive unless a verified one is there,
// then unpacks it unless a complete package is there. True when it downloaded.
Result<bool> fetch_into(const FolderHandle& version_folder, const PackageJob& job) {
    const std::string& name = job.package.name;
    const std::string archive_name = name + "-" + job.package.version + ".crate";
    clear_leftovers(version_folder, archive_name);

    bool downloaded = true;
    const EntryKind archive_kind = version_folder.kind_of(archive_name);
    if (archive_kind == EntryKind::RegularFile) {
        job.report(kStageVerifying);
        const auto matches = sha256_file_matches(version_folder, archive_name, job.package.checksum);
        if (!matches) return std::unexpected(matches.error());
        downloaded = !*matches;
    } else if (archive_kind != EntryKind::Missing) {
        // No archive (a folder, a link, anything else): it goes. An archive that does not match stays
        // until a verified one replaces it.
        const auto cleared = clear_entry(version_folder, archive_name, "Could not remove invalid archive path: ",
                                         "Could not remove invalid archive: ");
        if (!cleared) return std::unexpected(cleared.error());
    }

    if (downloaded) {
        const std::string url = job.static_files + "/crates/" + name + "/" + archive_name;
        const std::string temporary_name = temporary_download_name(archive_name, process_id());
        if (auto fetched = download_archive(job.client, url, job.progress, job.total, job.index, job.label,
                                            version_folder, temporary_name, job.package, archive_name);
            !fetched) {
            (void)version_folder.remove_file(temporary_name);
            return std::unexpected(fetched.error());
        }
        // A package unpacked from an earlier archive does not belong to this one, even when complete.
        if (exists_itself(version_folder, kPackageFolder)) {
            const auto cleared = clear_entry(version_folder, kPackageFolder, "Could not remove old package folder: ",
                                             "Could not remove invalid package file: ");
            if (!cleared) return std::unexpected(cleared.error());
        }
    }

    if (is_complete_package(version_folder, job.package.checksum)) return downloaded;
    if (exists_itself(version_folder, kPackageFolder)) {
        const auto cleared = clear_entry(version_folder, kPackageFolder, "Could not remove incomplete package: ",
                                         "Could not remove invalid package: ");
        if (!cleared) return std::unexpected(cleared.error());
    }
    job.report(kStageExtracting);
    if (auto extracted = extract_archive(version_folder, archive_name, job.package.checksum); !extracted) {
        return std::unexpected(extracted.error());
    }
    return downloaded;
}

// The folders a failed call made go again while empty; those that were there already stay.
void remove_made_folders(const FolderHandle& dependencies_folder, const LockPackage& package, bool made_name,
                         bool made_version) {
    if (made_version) {
        if (const auto name_folder = dependencies_folder.open_folder(package.name)) {
            (void)name_folder->remove_empty_folder(package.version);
        }
    }
    if (made_name) (void)dependencies_folder.remove_empty_folder(package.name);
}

}  // namespace

Result<bool> download_package(HttpClient& client, const std::string& static_files,
                              const FolderHandle& dependencies_folder, const LockPackage& package,
                              const ProgressSender& progress, std::size_t total, std::size_t index) {
    if (!is_safe_name(package.name) || !is_safe_name(package.version)) {
        return std::unexpected(std::string("Invalid package name or version."));
    }
    if (!is_checksum_text(package.checksum)) {
        return std::unexpected(std::string("Invalid SHA-256 checksum in Cargo.lock."));
    }
    const PackageJob job{.client = client,
                         .static_files = static_files,
                         .package = package,
                         .progress = progress,
                         .total = total,
                         .index = index,
                         .label = lock_entry_label(package.name, package.version)};

    bool made_name = false;
    bool made_version = false;
    // The folders are closed when this returns, so that they can be removed afterwards (on Windows an
    // open folder cannot be).
    const auto fetch = [&]() -> Result<bool> {
        const auto name_folder = dependencies_folder.open_or_create_folder(package.name, &made_name);
        if (!name_folder) return std::unexpected("Could not create package folder: " + name_folder.error());
        const auto version_folder = name_folder->open_or_create_folder(package.version, &made_version);
        if (!version_folder) return std::unexpected("Could not create package folder: " + version_folder.error());
        return fetch_into(*version_folder, job);
    };
    auto fetched = fetch();
    if (!fetched) remove_made_folders(dependencies_folder, package, made_name, made_version);
    return fetched;
}
