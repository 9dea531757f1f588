#include "installer/rustup_installer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8_path.h"
#include "support/fake_tools.h"
#include "support/https_server.h"
#include "support/scoped_variable.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// The rustup-init build each system downloads, spelled out here rather than taken from the code under test.
#ifdef _WIN32
constexpr std::string_view kTriple = "x86_64-pc-windows-msvc";
constexpr std::string_view kInstallerName = "rustup-init.exe";
#else
constexpr std::string_view kTriple = "x86_64-unknown-linux-gnu";
constexpr std::string_view kInstallerName = "rustup-init";
#endif
// The request path the server must answer, for example
// /rustup/dist/x86_64-unknown-linux-gnu/rustup-init on Linux.
const std::string kInstallerPath = "/rustup/dist/" + std::string(kTriple) + "/" + std::string(kInstallerName);

class RustupInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test early if the temporary folder has no path.
        ASSERT_FALSE(temporary_.path().empty());
        // Both the release URL and the CA file come from the test server, so downloads go to it
        // and use its CA file.
        endpoints_.release_server = server_.base_url();
        endpoints_.ca_file = server_.ca_file();
    }
    void TearDown() override { EXPECT_TRUE(download_gone()) << "the downloaded installer and its folder are gone"; }

    // A stand-in installer: prints its arguments and exits with `code`.
    std::string stand_in_installer(int code) {
#ifdef _WIN32
        // The fake tool, playing the script put next to where it is downloaded to: the line for the
        // expected arguments, or "no behaviour" and exit code 97 for any others.
        tools_.on("rustup-init", {"-y", "--default-toolchain", "stable"})
            .out("rustup-init -y --default-toolchain stable\n")
            .exit(code);
        tools_.write_script_into("rustup-init", temporary_.path());
        // The served bytes are the fake tool's own program, so each test hashes exactly what is
        // downloaded and started.
        return FakeTools::program_bytes();
#else
        // Echoes its arguments as one line, which the tests expect to find among the reported
        // output lines.
        return "#!/bin/sh\necho \"rustup-init $*\"\nexit " + std::to_string(code) + "\n";
#endif
    }

    bool download_gone() const {
#ifdef _WIN32
        // The download keeps its name in the temporary folder; the fake's script and calls log are the test's own.
        return !fs::exists(temporary_.path() / kInstallerName);
#else
        // The download gets a fresh folder inside the temporary folder.
        return fs::is_empty(temporary_.path());
#endif
    }

    void serve(const std::string& installer, const std::string& checksum) {
        server_.answer(kInstallerPath, {.body = installer, .content_type = "application/octet-stream"});
        // Each call replaces both answers, so a test can serve new contents and install again.
        server_.answer(kInstallerPath + ".sha256", {.body = checksum});
    }

    struct Run {
        CommandOutcome outcome;
        std::vector<std::string> lines;
    };
    Run install() {
        // The channel is drained only after install_rustup returns, so every message it sent is
        // already queued; messages other than OutputLine are dropped.
        auto [sender, receiver] = make_channel<OperationMessage>();
        Run run{install_rustup(sender, endpoints_), {}};
        for (auto& message : receiver.drain().items) {
            if (auto* line = std::get_if<OutputLine>(&message)) run.lines.push_back(line->text);
        }
        return run;
    }

    FakeTools tools_;
    HttpsServer server_;
    Endpoints endpoints_;
    // Where the installer is downloaded to and started from, named in Latin, Cyrillic and CJK letters.
    TempFolder temporary_{"tolvane-installer-" + unicode_folder_name};
#ifdef _WIN32
    // GetTempPathW reads TMP, then TEMP.
    ScopedVariable tmp_{"TMP", utf8_from_path(temporary_.path())};
    // These rely on temporary_ being declared above them, since members are built in declaration
    // order and destroyed in reverse.
    ScopedVariable temp_{"TEMP", utf8_from_path(temporary_.path())};
#else
    // Like the Windows pair, this needs temporary_ built first.
    ScopedVariable tmpdir_{"TMPDIR", utf8_from_path(temporary_.path())};
#endif
};

}  // namespace

TEST_F(RustupInstaller, DownloadsVerifiesAndRunsTheInstaller) {
    const std::string installer = stand_in_installer(0);
    // The checksum file carries the file name after two blanks and ends with a newline, in the
    // form sha256sum writes; it still verifies.
    serve(installer, sha256_hex(installer) + "  rustup-init\n");
    const Run run = install();
    EXPECT_TRUE(run.outcome.success);
    EXPECT_EQ(run.outcome.exit_code, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "Rust platform: " + std::string(kTriple),
                             "Downloading official rustup-init...",
                             "Downloading SHA-256 checksum...",
                             "Verifying rustup-init SHA-256...",
                             "SHA-256 verification successful.",
                             "Starting rustup-init...",
                             "rustup-init -y --default-toolchain stable",
                             "Rust installation completed.",
                         }));
    // Exactly two requests, installer first, so the checksum is fetched only after the installer
    // has arrived.
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kInstallerPath);
    EXPECT_EQ(requests[1].path, kInstallerPath + ".sha256");
    EXPECT_EQ(requests[0].user_agent, "Tolvane/1.0.3");
}

TEST_F(RustupInstaller, AnUpperCaseChecksumWithAFileNameVerifies) {
    const std::string installer = stand_in_installer(0);
    serve(installer, upper_case(sha256_hex(installer)) + "  rustup-init");
    EXPECT_TRUE(install().outcome.success);
}

TEST_F(RustupInstaller, ABadChecksumStopsBeforeTheInstallerRuns) {
    const std::string installer = stand_in_installer(0);
    const std::string digest = sha256_hex(installer);
    // Sixty-four digits, the length of a real digest, so this case fails at the comparison rather
    // than at the format check.
    const std::string wrong(64, '0');
    // A digest one character short and an empty body are both refused as invalid before any
    // comparison; a well-formed but different digest reports both values.
    const struct {
        std::string checksum;
        std::string error;
    } cases[] = {
        {digest.substr(1), "Failed to download checksum: Invalid SHA-256 checksum received."},
        {"", "Failed to download checksum: Invalid SHA-256 checksum received."},
        {wrong + "\n", "SHA-256 verification failed.\nExpected: " + wrong + "\nActual:   " + digest},
    };
    // serve() replaces the answers on each pass, and every case must leave the download removed
    // before the next one runs.
    for (const auto& c : cases) {
        serve(installer, c.checksum);
        const Run run = install();
        EXPECT_EQ(run.outcome.error, c.error);
        EXPECT_FALSE(run.outcome.exit_code.has_value());
        EXPECT_FALSE(run.outcome.success);
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "Starting rustup-init..."), 0);
        EXPECT_TRUE(download_gone());
    }
}

TEST_F(RustupInstaller, FailedDownloadsReportTheClientsDescription) {
    // No answer for the installer: 404.
    Run run = install();
    // With no answer registered, the server replies 404, and the error quotes the client's status
    // text with the full URL.
    EXPECT_EQ(run.outcome.error, "Failed to download rustup-init: HTTP status client error (404 Not Found) for url (" +
                                     server_.url(kInstallerPath) + ")");
    EXPECT_EQ(server_.requests().size(), 1u) << "no checksum is fetched after a failed download";

    // The body is cut off after 70000 of its 200000 bytes, and only the error's prefix is checked.
    server_.answer(kInstallerPath, {.body = std::string(200000, 'x'), .cut_after = 70000});
    run = install();
    ASSERT_TRUE(run.outcome.error.has_value());
    EXPECT_TRUE(run.outcome.error->starts_with("Failed to download rustup-init: ")) << *run.outcome.error;

    // The body never comes: only a refusal of the declared length ends the request.
    server_.answer(kInstallerPath, {.declared_length = 256 * 1024 * 1024 + 1, .stall_after = 0});
    // 256 * 1024 * 1024 + 1 is 268435457, one byte over the limit named in the message; with
    // stall_after 0, no body byte is ever sent.
    run = install();
    EXPECT_EQ(run.outcome.error, "Failed to download rustup-init: error decoding response body for url (" +
                                     server_.url(kInstallerPath) + "): body larger than 256 MiB");

    const std::string installer = stand_in_installer(0);
    // The installer is now served but the checksum never was, so the second request gets 404.
    server_.answer(kInstallerPath, {.body = installer});
    run = install();
    EXPECT_TRUE(run.outcome.error->starts_with("Failed to download checksum: HTTP status client error (404"))
        << *run.outcome.error;
}

TEST_F(RustupInstaller, AFailingInstallerReportsItsExitCode) {
    const std::string installer = stand_in_installer(1);
    // A bare digest with no file name also verifies.
    serve(installer, sha256_hex(installer));
    const Run run = install();
    EXPECT_FALSE(run.outcome.success);
    EXPECT_EQ(run.outcome.exit_code, 1);
    EXPECT_FALSE(run.outcome.error.has_value());
    // No completion line follows the installer's own output when it exits with 1.
    EXPECT_EQ(run.lines.back(), "rustup-init -y --default-toolchain stable");
}
