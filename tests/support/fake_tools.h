#pragma once

// Scripted stand-ins for rustup, cargo and any other program, so tests never reach the real ones.
//
//     FakeTools tools;
//     tools.on("rustup", {"toolchain", "list"}).out("stable-x86_64-unknown-linux-gnu (default)\n");
//     tools.on("cargo", {"install", "--list"}).err("error: boom\n").exit(101);
//     tools.on_any("rustc").out("rustc 1.83.0 (90b35a623 2024-11-26)\n");
//     ... run the code under test ...
//     EXPECT_EQ(tools.calls(), (std::vector<std::string>{"rustup toolchain list"}));

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_script.h"
#include "support/scoped_variable.h"
#include "support/temp_folder.h"

class FakeTools;

// Adds steps to one behaviour, played in order; each change reaches the tool's script at once.
class FakeBehaviour {
public:
    FakeBehaviour& out(std::string_view text);
    FakeBehaviour& err(std::string_view text);
    // Bytes exactly as given, such as invalid UTF-8, "\r\n" or a last line without line end.
    FakeBehaviour& raw_out(std::string_view bytes);
    FakeBehaviour& raw_err(std::string_view bytes);
    // Writes the text to standard output over and over until a write fails, as a tool looping on an error.
    FakeBehaviour& flood(std::string_view text);
    FakeBehaviour& sleep_ms(int milliseconds);
    // Writes each line of standard input to stdout after `prefix` until the input ends.
    FakeBehaviour& echo_stdin(std::string_view prefix);
    // Reads that many bytes of standard input, fewer when it ends first, and drops them.
    FakeBehaviour& read_stdin(int bytes);
    // Sleeps until killed.
    FakeBehaviour& hang();
    // Records the fake's own process id, for FakeTools::process_ids.
    FakeBehaviour& record_process_id();
    // Starts another installed tool on the fake's own standard streams, input included, and goes on without
    // waiting for it.
    // The test must not end the fake meanwhile: wine then leaves the tool half-started for good, holding
    // the test runner's own output open (lend_outputs_to has no such window).
    FakeBehaviour& start(std::string_view tool);
    // Waits until a file of this name is in the tools' folder, looking every few milliseconds.
    FakeBehaviour& wait_for_file(std::string_view name);
    // Readies the tool to be lent outputs by lend_outputs_to; they stay open in it for the rest of its life.
    FakeBehaviour& accept_lent_outputs();
    // Hands the fake's standard output and error to a running `tool` that has accepted lent outputs and
    // recorded its process id: they stay open there, as in a program the fake started, with none started.
    FakeBehaviour& lend_outputs_to(std::string_view tool);
    // The exit code once every step is done; 0 unless set.
    FakeBehaviour& exit(int code);

private:
    friend class FakeTools;
    FakeBehaviour(FakeTools& tools, std::string tool, std::size_t index);
    FakeBehaviour& add(fake_script::Step step);
    fake_script::Behaviour& behaviour();

    FakeTools& tools_;
    std::string tool_;
    std::size_t index_;
};

// A fresh folder that is the whole PATH while this lives, so only the tools installed in it can be found.
class FakeTools {
public:
    // The folder's name starts with `folder_prefix` (UTF-8).
    explicit FakeTools(const std::string& folder_prefix = "tolvane-fake-tools");
    FakeTools(const FakeTools&) = delete;
    FakeTools& operator=(const FakeTools&) = delete;

    const std::filesystem::path& folder() const { return folder_.path(); }

    // Installs the fake under any program name; without behaviours every call exits 97.
    void install(const std::string& tool);
    // The behaviour for exactly these arguments. Naming the same arguments again starts it afresh.
    FakeBehaviour on(const std::string& tool, std::vector<std::string> arguments);
    // The behaviour for calls that no exact behaviour matches.
    FakeBehaviour on_any(const std::string& tool);

    // Every call so far in order, as the tool and its arguments joined by single blanks.
    std::vector<std::string> calls() const;
    std::vector<fake_script::Call> calls_with_folders() const;
    // The ids recorded by runs of `tool` so far, in order.
    std::vector<std::uint64_t> process_ids(const std::string& tool) const;
    // The name of the file in the folder where `tool` records its id, for a fake that waits until it is there.
    std::string process_ids_file(const std::string& tool) const;

    // The fake's own program, for a test that hands it out as a download rather than installing it.
    static std::string program_bytes();
    // Writes the tool's script as it is now into another folder, next to a copy of the fake made elsewhere.
    void write_script_into(const std::string& tool, const std::filesystem::path& folder) const;

private:
    friend class FakeBehaviour;
    FakeBehaviour define(const std::string& tool, std::optional<std::vector<std::string>> arguments);
    void write_script(const std::string& tool) const;

    TempFolder folder_;
    ScopedVariable path_;
    std::map<std::string, std::vector<fake_script::Behaviour>> behaviours_;
};
