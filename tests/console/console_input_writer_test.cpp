#include "console/console_input_writer.h"

#include <gtest/gtest.h>

#include "support/eventually.h"
#include "support/fake_tools.h"
#include "support/system_error_texts.h"

namespace {

TEST(ConsoleInputWriter, AFailedWriteIsHandedOutOnceAndRefusesLaterInputAtOnce) {
    ignore_broken_pipe_signal();
    FakeTools tools;
    tools.on_any("child").exit(0);
    auto child = start_process(ProcessSpec{.program = "child", .stdin_mode = StreamMode::Pipe});
    ASSERT_TRUE(child) << child.error();
    ASSERT_TRUE(child->wait());
    ConsoleInputWriter writer(std::move(*child->take_stdin()));

    // Taken now and written later, so its failure comes later too.
    std::string line = "hello";
    EXPECT_TRUE(writer.write_line(line));
    EXPECT_EQ(line, "");
    std::optional<std::string> failure;
    EXPECT_TRUE(eventually([&] {
        failure = writer.take_failure();
        if (failure) return true;
        // A busy system may close the ended child's end of the pipe a little later: until then
        // writes are still taken.
        line = "hello";
        EXPECT_TRUE(writer.write_line(line));
        return false;
    }));
    EXPECT_EQ(failure, broken_pipe_text());
    EXPECT_EQ(writer.take_failure(), std::nullopt) << "handed out once";
    line = "more";
    const auto refused = writer.write_line(line);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), broken_pipe_text());
    EXPECT_EQ(line, "more") << "a refused line stays with the caller";
}

}  // namespace
