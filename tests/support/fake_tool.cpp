// A scripted stand-in for rustup, cargo and the like. FakeTools copies it into a folder under the
// name of the tool it plays and writes that tool's script next to it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/installer_platform.h"
#include "platform/process.h"
#include "platform/process_id.h"
#include "platform/utf8_path.h"
#include "support/fake_script.h"
#include "support/output_lending.h"
#include "support/tool_files.h"

namespace {

// Exit code when no behaviour matches the call, including for a tool that has no script at all.
constexpr int no_behaviour_exit_code = 97;
// Exit code when the fixture itself fails: the call cannot be logged, the script cannot be parsed,
// or a step cannot be carried out.
constexpr int broken_fixture_exit_code = 96;

// The tool is played under the file name it was started as, taken from argv[0], so one program can
// play every tool. "tool.exe" becomes "tool", and an empty argv[0] gives an empty name.
std::string tool_name(const std::string& argv0) {
    std::string name = utf8_from_path(path_from_utf8(argv0).filename());
    if (name.ends_with(".exe")) name.resize(name.size() - 4);
    return name;
}

// Arguments joined by single blanks with none before the first: {"build", "--release"} gives
// "build --release". Used only in the no-behaviour message.
std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
    return text;
}

// In one append, so tools that run at the same time never mix or lose their lines.
bool record_call(const std::filesystem::path& folder, const fake_script::Call& call) {
    return append_to_file(folder / fake_script::calls_log_name, fake_script::write_call(call));
}

// A step the fixture cannot carry out ends the run at once, so the test sees why.
[[noreturn]] void broken_fixture(const std::string& tool, const std::string& what) {
    std::cerr << "fake " << tool << ": " << what << '\n';
    std::exit(broken_fixture_exit_code);
}

// Through the process layer, whose inherited streams are this fake's own. Releasing the Process
// leaves the started tool running.
Result<Process> start_tool(const std::filesystem::path& folder, const std::string& tool) {
    // The program is looked for beside this fake, with the platform's executable suffix added, and
    // not on PATH; the caller drops the returned Process right after checking it.
    return start_process(ProcessSpec{
        .program = utf8_from_path(folder / path_from_utf8(tool + installer_platform().executable_suffix)),
        .stdin_mode = StreamMode::Inherit,
        .stdout_mode = StreamMode::Inherit,
        .stderr_mode = StreamMode::Inherit,
    });
}

// Flushed after every write, so output from earlier steps is already delivered before a later
// Sleep, Hang or WaitForFile. With both streams on one pipe, the lines also arrive in script
// order.
void write_flushed(std::FILE* stream, const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

// Plays one step. A step that cannot be carried out exits the process through broken_fixture
// instead of returning.
void play(const fake_script::Step& step, const std::filesystem::path& folder, const std::string& tool) {
    using Kind = fake_script::Step::Kind;
    switch (step.kind) {
    case Kind::Out: write_flushed(stdout, step.text); break;
    case Kind::Err: write_flushed(stderr, step.text); break;
    case Kind::Flood:
        // Keeps writing, without flushing, until fwrite reports fewer bytes than the text, which
        // happens once the stream fails, such as when the reader of stdout is gone.
        while (std::fwrite(step.text.data(), 1, step.text.size(), stdout) == step.text.size()) {
        }
        break;
    case Kind::Sleep: std::this_thread::sleep_for(std::chrono::milliseconds(step.number)); break;
    case Kind::EchoStdin:
        for (std::string line; std::getline(std::cin, line);) write_flushed(stdout, step.text + line + '\n');
        break;
    case Kind::ReadStdin: {
        // fread blocks until `number` bytes arrive or the input ends. A short read at end of input
        // is accepted; only a stream error is fatal. With number 4 and input "abc" then "defg\n",
        // the bytes "abcd" are dropped and "efg\n" stays for later steps.
        std::vector<char> bytes(static_cast<std::size_t>(step.number));
        if (std::fread(bytes.data(), 1, bytes.size(), stdin) < bytes.size() && std::ferror(stdin)) {
            broken_fixture(tool, "cannot read its standard input");
        }
        break;
    }
    case Kind::Hang:
        // Never returns, so later steps never play; only a signal ends the process.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    case Kind::RecordProcessId:
        if (!append_to_file(fake_script::process_ids_path(folder, tool), std::to_string(process_id()) + '\n')) {
            broken_fixture(tool, "cannot record its process id in " + utf8_from_path(folder));
        }
        break;
    case Kind::Start:
        // started is checked and then goes out of scope at the end of the if, which leaves the
        // started tool running while this fake goes on.
        if (const auto started = start_tool(folder, step.text); !started) {
            broken_fixture(tool, "cannot start " + step.text + ": " + started.error());
        }
        break;
    case Kind::WaitForFile:
        // Polls every 10 milliseconds with no time limit. The name is taken relative to the tools'
        // folder, not the working folder.
        while (!std::filesystem::exists(folder / path_from_utf8(step.text))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        break;
    case Kind::AcceptOutputs:
        if (!accept_lent_outputs(folder, tool)) broken_fixture(tool, "cannot accept lent outputs");
        break;
    case Kind::LendOutputs:
        if (!lend_outputs(folder, step.text)) broken_fixture(tool, "cannot lend its outputs to " + step.text);
        break;
    }
}

}  // namespace

// Logs the call, loads the tool's script, picks one behaviour, plays its steps in order and exits
// with its code.
int main(int argc, char** argv) {
    use_binary_standard_streams();
    // Copied, never linked, so this is the installed tool's own path.
    const std::filesystem::path folder = own_executable_path().parent_path();
    const std::vector<std::string> arguments = own_arguments(argc, argv);
    // argv[0] names the tool and the rest are the arguments; min keeps the slice empty, not out of
    // range, when no argv[0] was given. The folder logged is the working folder, which can differ
    // from the tools' folder.
    const fake_script::Call call{
        .tool = tool_name(arguments.empty() ? "" : arguments.front()),
        .arguments = std::vector<std::string>(arguments.begin() + std::min<std::size_t>(arguments.size(), 1),
                                              arguments.end()),
        .folder = std::filesystem::current_path(),
    };
    // The call is logged before the script is read, so it is on record even if the script is
    // unreadable, no behaviour matches or the steps hang.
    if (!record_call(folder, call)) {
        std::cerr << "fake " << call.tool << ": cannot record the call in " << utf8_from_path(folder) << '\n';
        return broken_fixture_exit_code;
    }

    // A tool installed without behaviours has no script yet.
    std::vector<fake_script::Behaviour> behaviours;
    const std::filesystem::path script_file = fake_script::script_path(folder, call.tool);
    // A script that cannot be opened leaves behaviours empty, so the call ends with
    // no_behaviour_exit_code.
    if (std::ifstream script{script_file, std::ios::binary}) {
        auto read = fake_script::read_script(std::string(std::istreambuf_iterator<char>(script), {}));
        if (!read) {
            std::cerr << "fake " << call.tool << ": unreadable script " << utf8_from_path(script_file) << '\n';
            return broken_fixture_exit_code;
        }
        behaviours = std::move(*read);
    }

    // An exact match wins wherever it stands in the script and stops the search; otherwise the
    // first any-arguments behaviour is kept. An absent argument list never equals the call's
    // vector, so it can only be picked by the second test.
    const fake_script::Behaviour* chosen = nullptr;
    for (const fake_script::Behaviour& behaviour : behaviours) {
        if (behaviour.arguments == call.arguments) {
            chosen = &behaviour;
            break;
        }
        if (!behaviour.arguments && !chosen) chosen = &behaviour;
    }
    if (!chosen) {
        std::cerr << "fake " << call.tool << ": no behaviour for: " << joined(call.arguments) << '\n';
        return no_behaviour_exit_code;
    }
    // Each step plays to completion before the next starts. A step that exits the process skips
    // the remaining steps and the scripted exit code.
    for (const fake_script::Step& step : chosen->steps) play(step, folder, call.tool);
    return chosen->exit_code;
}
