// Takes a screenshot of every view of the real program with realistic data from fake tools:
//   build/tests/window/tolvane_screenshots build/src/tolvane <output folder>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/process.h"
#include "support/fake_tools.h"

namespace {

std::string numbered_lines(const std::string& prefix, const std::string& suffix, int count, int installed_every) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += prefix + std::to_string(i) + suffix;
        if (installed_every > 0 && i % installed_every == 0) text += " (installed)";
        text += "\n";
    }
    return text;
}

void script_realistic_installation(FakeTools& tools) {
    tools.on("rustup", {"show"})
        .out("Default host: x86_64-unknown-linux-gnu\nrustup home:  /home/dev/.rustup\n\n"
             "active toolchain\n----------------\nname: stable-x86_64-unknown-linux-gnu\n");
    tools.on("rustup", {"--version"}).out("rustup 1.28.1 (f9edccde0 2025-03-05)\n");
    tools.on("rustc", {"--version"}).out("rustc 1.86.0 (05f9846f8 2025-03-31)\n");
    tools.on("cargo", {"--version"}).out("cargo 1.86.0 (adf9b6ad1 2025-02-28)\n");
    tools.on("rustup", {"target", "list", "--installed"})
        .out("aarch64-unknown-linux-gnu\nwasm32-unknown-unknown\nx86_64-pc-windows-gnu\nx86_64-unknown-linux-gnu\n");
    std::string toolchains = "stable-x86_64-unknown-linux-gnu (active, default)\nbeta-x86_64-unknown-linux-gnu\n"
                             "nightly-x86_64-unknown-linux-gnu\n";
    for (int minor = 75; minor < 84; ++minor) toolchains += "1." + std::to_string(minor) + ".0-x86_64-unknown-linux-gnu\n";
    tools.on("rustup", {"toolchain", "list"}).out(toolchains);
    tools.on("rustup", {"component", "list"})
        .out(numbered_lines("rust-std-target-", "-x86_64-unknown-linux-gnu", 150, 7));
    tools.on("cargo", {"install", "--list"})
        .out("cargo-edit v0.12.2:\n    cargo-add\ncargo-watch v8.5.2:\n    cargo-watch\nripgrep v14.1.0:\n    rg\n");
}

}  // namespace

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
