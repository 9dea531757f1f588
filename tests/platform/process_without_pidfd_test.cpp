// The process layer where the system refuses pidfd_open, as an older kernel or a seccomp profile that
// does not know the call does: this program refuses it to itself before any test runs.

#include "platform/process.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/utf8_path.h"
#include "support/eventually.h"
#include "support/temp_folder.h"

namespace {

bool refuse_pidfd_open() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{.len = static_cast<unsigned short>(std::size(filter)), .filter = filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

ProcessSpec shell(const std::string& script, const std::string& argument = "") {
    return ProcessSpec{.program = "/bin/sh", .arguments = {"-c", script, "sh", argument}};
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The process whose id is in the file has ended and been reaped by whoever adopted it.
bool gone(const std::filesystem::path& id_file) {
    const std::string id = file_text(id_file);
    return !id.empty() && kill(std::stoi(id), 0) != 0 && errno == ESRCH;
}

}  // namespace

TEST(WithoutPidfd, TheSystemRefusesIt) {
    EXPECT_LT(syscall(SYS_pidfd_open, getpid(), 0), 0);
    EXPECT_EQ(errno, ENOSYS);
}

TEST(WithoutPidfd, ARunIsCollectedWithItsOutputsAndExitCode) {
    const auto collected = run_and_collect(shell("echo out; echo err >&2; exit 3"), {.limit = std::chrono::seconds(20)});
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_EQ(collected->stdout_bytes, "out\n");
    EXPECT_EQ(collected->stderr_bytes, "err\n");
    EXPECT_EQ(collected->status.code, 3);
}

TEST(WithoutPidfd, AChildThatLeavesAProgramHoldingItsOutputsIsCollectedWithItsExitCode) {
    TempFolder folder;
    const auto id_file = folder.path() / "server";
    const auto collected = run_and_collect(
        shell("sleep 60 & echo $! > \"$1\"; echo done; exit 5", utf8_from_path(id_file)), {.limit = std::chrono::seconds(20)});
    ASSERT_TRUE(collected) << collected.error();
    EXPECT_EQ(collected->stdout_bytes, "done\n");
    EXPECT_EQ(collected->status.code, 5);
    kill(std::stoi(file_text(id_file)), SIGKILL);
}

TEST(WithoutPidfd, AChildPastTheLimitIsEndedWithTheProgramItStarted) {
    TempFolder folder;
    const auto id_file = folder.path() / "server";
    // Longer limits until the child gets as far as starting its program: a busy machine may be slow to.
    for (std::chrono::milliseconds limit(500);; limit *= 2) {
        const auto collected = run_and_collect(
            shell("sleep 60 & echo $! > \"$1\"; exec sleep 60", utf8_from_path(id_file)), {.limit = limit});
        ASSERT_FALSE(collected);
        EXPECT_EQ(collected.error(), timed_out_text(limit));
        if (!file_text(id_file).empty() || limit > std::chrono::seconds(30)) break;
    }
    EXPECT_TRUE(eventually([&] { return gone(id_file); })) << "the program the child started outlived the time-out";
}

int main(int argc, char** argv) {
    if (!refuse_pidfd_open()) {
        std::perror("cannot install the seccomp filter");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
