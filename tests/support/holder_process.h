#pragma once

#include <cstdint>
#include <fstream>

#include "platform/process.h"
#include "support/eventually.h"
#include "support/fake_tools.h"

// The fake "holder", started by the test itself and let go and waited for on every way out of it. Its
// behaviour records its id and ends once "release" is in the tools' folder, for example
//     tools.on_any("holder").record_process_id().wait_for_file("release");
class Holder {
public:
    explicit Holder(const FakeTools& tools)
        : tools_(tools),
          process_(start_process(
              ProcessSpec{.program = "holder", .stdout_mode = StreamMode::Null, .stderr_mode = StreamMode::Null})) {}
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() {
        std::ofstream(tools_.folder() / "release").close();
        if (process_) process_->wait();
    }

    // Started and as far as its recorded id.
    bool ready() const {
        return process_ && eventually([this] { return !tools_.process_ids("holder").empty(); });
    }
    bool running() {
        if (!process_) return false;
        const auto polled = process_->try_wait();
        return polled && !*polled;
    }
    // Once ready.
    std::uint64_t id() const { return tools_.process_ids("holder").front(); }

private:
    const FakeTools& tools_;
    Result<Process> process_;
};
