#include "support/realistic_installation.h"

#include <string>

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

}  // namespace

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
