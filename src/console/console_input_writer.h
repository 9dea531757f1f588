#pragma once

// Writes the console child's standard input on a thread of its own, in the order given, so a child
// that reads slowly or not at all never holds up the user-interface thread.

#include <memory>
#include <optional>
#include <string>

#include "common/result.h"
#include "platform/process.h"

class ConsoleInputWriter {
public:
    explicit ConsoleInputWriter(PipeWriter pipe);
    ConsoleInputWriter(ConsoleInputWriter&&) noexcept = default;
    ConsoleInputWriter& operator=(ConsoleInputWriter&&) noexcept = default;
    ConsoleInputWriter(const ConsoleInputWriter&) = delete;
    ConsoleInputWriter& operator=(const ConsoleInputWriter&) = delete;
    // Drops what is still queued. The writer ends after the write in progress and closes the pipe.
    ~ConsoleInputWriter();

    // Queues the text behind everything queued before; fails at once once a write has failed.
    Result<void> write(std::string text);

    // The description of a failed write, handed out once; the writer has then stopped.
    std::optional<std::string> take_failure();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
