#pragma once

// A child's input pipe that one thread writes while another may interrupt the writing at any time, so
// a child that never reads its input, or a program it started that holds the pipe, cannot keep the
// writing thread, and what it is writing, for ever.

#include <memory>
#include <string_view>

#include "common/result.h"
#include "platform/process.h"

class InterruptiblePipeWriter {
public:
    // Takes the pipe over; it is closed when this is released.
    static Result<InterruptiblePipeWriter> open(PipeWriter pipe);
    InterruptiblePipeWriter(InterruptiblePipeWriter&& other) noexcept;
    InterruptiblePipeWriter& operator=(InterruptiblePipeWriter&& other) noexcept;
    ~InterruptiblePipeWriter();

    // Writes all of the data, waiting while the pipe is full; on one thread at a time. Fails with the
    // system's text, or with kInterruptedText once interrupted while waiting.
    Result<void> write_all(std::string_view data);

    // From any thread, while this lives: a write that waits for room, now or later, fails at once.
    void interrupt();

    static constexpr std::string_view kInterruptedText = "the write was interrupted";

    struct State;

private:
    explicit InterruptiblePipeWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
