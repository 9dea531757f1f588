// Against the compiled fake tool, so the same tests run on every system.

#include "platform/interruptible_pipe_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/eventually.h"
#include "support/fake_tools.h"

namespace {

TEST(InterruptiblePipeWriter, AnInterruptEndsAWriteThatNoReaderWillTakeAndEveryLaterOne) {
    FakeTools tools;
    tools.on_any("probe").hang();
    auto process = start_process(ProcessSpec{.program = "probe", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(process) << process.error();
    auto pipe = InterruptiblePipeWriter::open(std::move(*process->take_stdin()));
    ASSERT_TRUE(pipe) << pipe.error();
    Result<void> written;
    // Far more than the pipe holds; the interrupt may come before the write starts waiting, or after.
    std::jthread writer([&] { written = pipe->write_all(std::string(8 << 20, 'x')); });
    pipe->interrupt();
    writer.join();
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), InterruptiblePipeWriter::kInterruptedText);
    const auto later = pipe->write_all(std::string(1 << 20, 'y'));
    ASSERT_FALSE(later);
    EXPECT_EQ(later.error(), InterruptiblePipeWriter::kInterruptedText);

    // Ended only once it runs its own code: under wine, a child ended while still starting up can leave
    // its console half-made, holding the test runner's own output open for good.
    ASSERT_TRUE(eventually([&] { return tools.calls().size() == 1; }));
    ASSERT_TRUE(process->terminate());
    ASSERT_TRUE(process->wait());
}

}  // namespace
