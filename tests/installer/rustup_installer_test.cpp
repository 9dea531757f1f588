#include "installer/rustup_installer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/fake_tools.h"
#include "support/https_server.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstallerPath = "/rustup/dist/x86_64-unknown-linux-gnu/rustup-init";

// A stand-in installer: prints its arguments and exits with `code`.
std::string installer_script(int code) {
    return "#!/bin/sh\necho \"rustup-init $*\"\nexit " + std::to_string(code) + "\n";
}

class RustupInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        temporary_ = fs::temp_directory_path() / ("tolvane-installer-test-" + std::to_string(::getpid()));
        fs::create_directories(temporary_);
        previous_tmpdir_ = std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
        setenv("TMPDIR", temporary_.c_str(), 1);
        endpoints_.release_server = server_.base_url();
        endpoints_.ca_file = server_.ca_file();
    }
    void TearDown() override {
        EXPECT_TRUE(fs::is_empty(temporary_)) << "the downloaded installer and its folder are gone";
        fs::remove_all(temporary_);
        if (previous_tmpdir_) {
            setenv("TMPDIR", previous_tmpdir_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    void serve(const std::string& installer, const std::string& checksum) {
        server_.answer(kInstallerPath, {.body = installer, .content_type = "application/octet-stream"});
        server_.answer(std::string(kInstallerPath) + ".sha256", {.body = checksum});
    }

    struct Run {
        CommandOutcome outcome;
        std::vector<std::string> lines;
    };
    Run install() {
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
    fs::path temporary_;
    std::optional<std::string> previous_tmpdir_;
};

}  // namespace

TEST_F(RustupInstaller, DownloadsVerifiesAndRunsTheInstaller) {
    const std::string installer = installer_script(0);
    serve(installer, sha256_hex(installer) + "  rustup-init\n");
    const Run run = install();
    EXPECT_TRUE(run.outcome.success);
    EXPECT_EQ(run.outcome.exit_code, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "Rust platform: x86_64-unknown-linux-gnu",
                             "Downloading official rustup-init...",
                             "Downloading SHA-256 checksum...",
                             "Verifying rustup-init SHA-256...",
                             "SHA-256 verification successful.",
                             "Starting rustup-init...",
                             "rustup-init -y --default-toolchain stable",
                             "Rust installation completed.",
                         }));
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kInstallerPath);
    EXPECT_EQ(requests[1].path, std::string(kInstallerPath) + ".sha256");
    EXPECT_EQ(requests[0].user_agent, "Tolvane/1.0.3");
}

TEST_F(RustupInstaller, AnUpperCaseChecksumWithAFileNameVerifies) {
    const std::string installer = installer_script(0);
    serve(installer, upper_case(sha256_hex(installer)) + "  rustup-init");
    EXPECT_TRUE(install().outcome.success);
}

TEST_F(RustupInstaller, ABadChecksumStopsBeforeTheInstallerRuns) {
    const std::string installer = installer_script(0);
    const std::string digest = sha256_hex(installer);
    const std::string wrong(64, '0');
    const struct {
        std::string checksum;
        std::string error;
    } cases[] = {
        {digest.substr(1), "Failed to download checksum: Invalid SHA-256 checksum received."},
        {"", "Failed to download checksum: Invalid SHA-256 checksum received."},
        {wrong + "\n", "SHA-256 verification failed.\nExpected: " + wrong + "\nActual:   " + digest},
    };
    for (const auto& c : cases) {
        serve(installer, c.checksum);
        const Run run = install();
        EXPECT_EQ(run.outcome.error, c.error);
        EXPECT_FALSE(run.outcome.exit_code.has_value());
        EXPECT_FALSE(run.outcome.success);
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "Starting rustup-init..."), 0);
        EXPECT_TRUE(fs::is_empty(temporary_));
    }
}

TEST_F(RustupInstaller, FailedDownloadsReportTheClientsDescription) {
    // No answer for the installer: 404.
    Run run = install();
    EXPECT_EQ(run.outcome.error, "Failed to download rustup-init: HTTP status client error (404 Not Found) for url (" +
                                     server_.url(kInstallerPath) + ")");
    EXPECT_EQ(server_.requests().size(), 1u) << "no checksum is fetched after a failed download";

    server_.answer(kInstallerPath, {.body = std::string(200000, 'x'), .cut_after = 70000});
    run = install();
    ASSERT_TRUE(run.outcome.error.has_value());
    EXPECT_TRUE(run.outcome.error->starts_with("Failed to download rustup-init: ")) << *run.outcome.error;

    const std::string installer = installer_script(0);
    server_.answer(kInstallerPath, {.body = installer});
    run = install();
    EXPECT_TRUE(run.outcome.error->starts_with("Failed to download checksum: HTTP status client error (404"))
        << *run.outcome.error;
}

TEST_F(RustupInstaller, AFailingInstallerReportsItsExitCode) {
    const std::string installer = installer_script(1);
    serve(installer, sha256_hex(installer));
    const Run run = install();
    EXPECT_FALSE(run.outcome.success);
    EXPECT_EQ(run.outcome.exit_code, 1);
    EXPECT_FALSE(run.outcome.error.has_value());
    EXPECT_EQ(run.lines.back(), "rustup-init -y --default-toolchain stable");
}
