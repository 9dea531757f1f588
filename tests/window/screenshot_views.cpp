// Takes a screenshot of every view of the real program with realistic data from fake tools:
//   build/tests/window/tolvane_screenshots build/src/tolvane <output folder>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/process.h"
#include "support/fake_tools.h"
#include "support/realistic_installation.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <tolvane> <output folder>\n", argv[0]);
        return 2;
    }
    const char* system_path = std::getenv("PATH");
    const std::string path = system_path ? system_path : "/usr/bin:/bin";
    FakeTools tools;
    script_realistic_installation(tools);
    // The shooting script needs the system's programs; only Tolvane gets the fake tools.
    setenv("PATH", path.c_str(), 1);
    setenv("TOLVANE_FAKE_PATH", tools.folder().c_str(), 1);
    auto script = start_process(ProcessSpec{
        .program = TOLVANE_SCREENSHOT_SCRIPT,
        .arguments = {argv[1], argv[2]},
        .stdin_mode = StreamMode::Null,
        .stdout_mode = StreamMode::Inherit,
        .stderr_mode = StreamMode::Inherit,
    });
    if (!script) {
        std::fprintf(stderr, "%s\n", script.error().c_str());
        return 1;
    }
    const auto status = script->wait();
    return status && status->success() ? 0 : 1;
}
