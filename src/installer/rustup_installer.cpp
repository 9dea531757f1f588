/*
 * Installs Rust by fetching rustup-init for the host's platform triple from the release server,
 * checking it against the ".sha256" file published beside it, and running it unattended. Each step
 * sends an output line through the operation's sender. A digest mismatch or any failed step ends
 * the run with an error outcome before the installer is started. Every request builds its own HTTP
 * client with the installer's size and time limits. `install_rust` runs all of this as a
 * background operation, and the worker ends it with one Finished message.
 */
#include "installer/rustup_installer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <optional>

#include "app/app_state.h"
#include "app/operations.h"
#include "platform/downloaded_executable.h"
#include "platform/installer_platform.h"
#include "platform/sha256.h"
#include "platform/text.h"
#include "toolchain/command_runner.h"

namespace {

// Size of each read while hashing the downloaded file.
constexpr std::size_t kChecksumReadBlock = 65536;
// A SHA-256 digest is 64 hexadecimal characters.
constexpr std::size_t kDigestLength = 64;
// rustup-init is some megabytes; the cap leaves it ample room to grow and still keeps a runaway answer off the disk.
constexpr std::uint64_t kMaxInstaller = 256 * 1024 * 1024;
// Ample for those megabytes on a slow link that works; one that keeps just above the speed floor would take hours.
constexpr std::chrono::seconds kInstallerTimeLimit = std::chrono::minutes(30);

CommandOutcome failure(std::string error) { return CommandOutcome{.error = std::move(error)}; }

// Streams the installer into a new file; no file is made for a failed request.
Result<DownloadedExecutable> download_installer(const std::string& url, const std::string& file_name,
                                                const Endpoints& endpoints) {
    auto client = installer_http_client(endpoints);
    if (!client) return std::unexpected(client.error());
    std::optional<DownloadedExecutable> file;
    std::string creation_error;
    // The first callback ignores the declared length and creates the file when the body begins.
    // The second writes each piece of the body into that file.
    auto fetched = client->get_streamed(
        url,
        [&](std::optional<std::uint64_t>) {
            auto created = DownloadedExecutable::create(file_name);
            if (created) {
                file.emplace(std::move(*created));
            } else {
                creation_error = created.error();
            }
        },
        [&](std::string_view data) -> Result<void> {
            // If the file could not be created, returning the creation error ends the stream
            // instead of dropping the data.
            if (!file) return std::unexpected(creation_error);
            return file->write(data);
        });
    if (!fetched) return std::unexpected(fetched.error());
    if (!file) return std::unexpected(creation_error);
    // The file is handed out only after `finish` succeeds.
    if (auto finished = file->finish(); !finished) return std::unexpected(finished.error());
    return std::move(*file);
}

// The expected digest: the first word of the checksum file, in lower case.
Result<std::string> download_checksum(const std::string& url, const Endpoints& endpoints) {
    auto client = installer_http_client(endpoints);
    if (!client) return std::unexpected(client.error());
    const auto body = client->get_text(url);
    if (!body) return std::unexpected(body.error());
    std::string digest(trim(first_word(*body)));
    // Each byte goes through unsigned char, because passing a negative char to `tolower` is
    // undefined.
    std::ranges::transform(digest, digest.begin(), [](unsigned char c) { return std::tolower(c); });
    // A digest of any other length is refused here, before the installer is compared with it.
    if (digest.size() != kDigestLength) return std::unexpected(std::string("Invalid SHA-256 checksum received."));
    return digest;
}

}  // namespace

Result<HttpClient> installer_http_client(const Endpoints& endpoints) {
    return HttpClient::create(HttpClientOptions{.user_agent = "Tolvane/1.0.3",
                                                .max_streamed_body = kMaxInstaller,
                                                .streamed_time_limit = kInstallerTimeLimit,
                                                .ca_file = endpoints.ca_file});
}

CommandOutcome install_rustup(const OperationSender& sender, const Endpoints& endpoints) {
    const auto say = [&sender](std::string line) { sender.send(OutputLine{std::move(line)}); };
    const InstallerPlatform platform = installer_platform();
    // The URL has the form <release server>/rustup/dist/<triple>/rustup-init<suffix>.
    const std::string installer_url =
        endpoints.release_server + "/rustup/dist/" + platform.triple + "/rustup-init" + platform.executable_suffix;
    const std::string checksum_url = installer_url + ".sha256";

    say("Rust platform: " + platform.triple);
    say("Downloading official rustup-init...");
    // The installer is downloaded before its checksum. It is not run until the digest of the saved
    // file matches.
    auto installer = download_installer(installer_url, "rustup-init" + platform.executable_suffix, endpoints);
    if (!installer) return failure("Failed to download rustup-init: " + installer.error());

    say("Downloading SHA-256 checksum...");
    const auto expected = download_checksum(checksum_url, endpoints);
    if (!expected) return failure("Failed to download checksum: " + expected.error());

    say("Verifying rustup-init SHA-256...");
    // The hash is taken from the file on disk, so the bytes that are run are the same bytes that
    // were checked.
    const auto actual = sha256_file_hex(installer->path(), kChecksumReadBlock);
    if (!actual) return failure(actual.error());
    // `expected` is already in lower case, so this exact comparison holds only if `actual` is
    // written the same way.
    if (*actual != *expected) {
        return failure("SHA-256 verification failed.\nExpected: " + *expected + "\nActual:   " + *actual);
    }

    say("SHA-256 verification successful.");
    say("Starting rustup-init...");
    // `run_streaming` runs the installer with these arguments and sends its output through the
    // sender.
    CommandOutcome outcome = run_streaming(installer->path(), {"-y", "--default-toolchain", "stable"}, sender);
    // Removed before anything more is reported.
    { DownloadedExecutable removed = std::move(*installer); }
    if (outcome.success) say("Rust installation completed.");
    return outcome;
}

void rustup_install_worker(const Endpoints& endpoints, OperationSender sender) {
    // `install_rustup` reports its steps as output lines, and this worker then sends its outcome
    // as one Finished message.
    sender.send(Finished{install_rustup(sender, endpoints)});
}

void install_rust(AppState& state) {
    // While another operation runs, the click does nothing.
    if (state.busy) return;
    start_operation(state, "Installing Rust",
                    [endpoints = program_endpoints()](OperationSender sender) {
                        rustup_install_worker(endpoints, std::move(sender));
                    });
}
