#include "dependencies/download/archive_download.h"

#include <optional>
#include <string_view>

#include "dependencies/download/archive_checksum.h"
#include "platform/plain_file.h"

namespace {

constexpr std::uint64_t kProgressStep = 262144;

}  // namespace

Result<void> download_archive(HttpClient& client, const std::string& url, const ProgressSender& progress,
                              std::size_t total, std::size_t index, const std::string& label,
                              const FolderHandle& folder, const std::string& temporary_name,
                              const LockPackage& package, const std::string& archive_name) {
    std::optional<std::uint64_t> content_length;
    const auto report = [&](std::string_view stage, std::uint64_t bytes) {
        progress.send({.content_length = content_length,
                       .label = label,
                       .stage = std::string(stage),
                       .total = total,
                       .index = index,
                       .bytes = bytes});
    };

    // Stays open until the call returns, through the checksum pass and the rename.
    std::optional<OutputFile> file;
    std::optional<std::string> create_error;
    std::optional<std::string> save_error;
    bool responded = false;
    std::uint64_t received = 0;
    std::uint64_t reported = 0;
    const auto fetched = client.get_streamed(
        url,
        [&](std::optional<std::uint64_t> length) {
            responded = true;
            content_length = length;
            report(kStageDownloading, 0);
            auto created = folder.create_file(temporary_name);
            if (created) {
                file.emplace(std::move(*created));
            } else {
                create_error = std::move(created.error());
            }
        },
        [&](std::string_view data) -> Result<void> {
            // An error here ends the transfer; the texts below say which step failed.
            if (!file) return std::unexpected(*create_error);
            if (auto written = file->write(data); !written) {
                save_error = written.error();
                return written;
            }
            received += data.size();
            if (received - reported >= kProgressStep) {
                report(kStageDownloading, received);
                reported = received;
            }
            return {};
        });
    if (create_error) return std::unexpected("Could not create temporary archive: " + *create_error);
    if (save_error) return std::unexpected("Could not save archive: " + *save_error);
    if (!fetched) {
        return std::unexpected((responded ? "Download read failed: " : "Download failed: ") + fetched.error());
    }

    report(kStageVerifying, received);
    const auto matches = sha256_file_matches(folder, temporary_name, package.checksum);
    if (!matches) return std::unexpected(matches.error());
    if (!*matches) return std::unexpected(std::string("SHA-256 checksum mismatch."));
    // Over the archive that may still be there: it is replaced only by one that passed the checksum.
    if (auto renamed = folder.rename(temporary_name, folder, archive_name); !renamed) {
        return std::unexpected("Could not finalize archive: " + renamed.error());
    }
    return {};
}
