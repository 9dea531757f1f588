#pragma once

// Writes the console child's standard input on a thread of its own, in the order given, so a child
// that reads slowly or not at all never holds up the user-interface thread. Releasing the writer ends
// that thread at once, even while a program holds the pipe without reading it, so nothing that was
// queued stays in memory.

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
    // Drops what is still queued and interrupts the write in progress; the thread then ends and closes
    // the pipe.
    ~ConsoleInputWriter();

    // Queues the line, and a "\n" after it, behind everything queued before. The line's text is moved,
    // never copied, leaving the caller's string empty and holding no memory; once a write has failed,
    // fails at once and leaves the line as it is.
    Result<void> write_line(std::string& line);

    // The description of a failed write, handed out once; the writer has then stopped.
    std::optional<std::string> take_failure();

    // What the writer shares with its thread, queued text included: freed once the writer has been
    // released and its thread has ended.
    std::weak_ptr<const void> shared_state() const { return shared_; }

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
