// A scripted stand-in for rustup, cargo and the like. FakeTools copies it into a folder under the
// name of the tool it plays and writes that tool's script next to it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_script.h"
#include "support/tool_files.h"

namespace {

constexpr int no_behaviour_exit_code = 97;
constexpr int broken_fixture_exit_code = 96;

std::string tool_name(const std::string& argv0) {
    std::string name = std::filesystem::path(argv0).filename().string();
    if (name.ends_with(".exe")) name.resize(name.size() - 4);
    return name;
}

std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
    return text;
}

// The log line goes out in one write, so tools that run at the same time never mix their lines.
bool record_call(const std::filesystem::path& folder, const fake_script::Call& call) {
    const std::string line = fake_script::write_call(call);
    std::FILE* log = std::fopen((folder / fake_script::calls_log_name).string().c_str(), "ab");
    if (!log) return false;
    std::vector<char> buffer(line.size() + 1);
    std::setvbuf(log, buffer.data(), _IOFBF, buffer.size());
    const bool written = std::fwrite(line.data(), 1, line.size(), log) == line.size();
    return std::fclose(log) == 0 && written;
}

void write_flushed(std::FILE* stream, const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

void play(const fake_script::Step& step) {
    using Kind = fake_script::Step::Kind;
    switch (step.kind) {
    case Kind::Out: write_flushed(stdout, step.text); break;
    case Kind::Err: write_flushed(stderr, step.text); break;
    case Kind::Sleep: std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds)); break;
    case Kind::EchoStdin:
        for (std::string line; std::getline(std::cin, line);) write_flushed(stdout, step.text + line + '\n');
        break;
    case Kind::Hang:
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    use_binary_standard_streams();
    // Copied, never linked, so this is the installed tool's own path.
    const std::filesystem::path folder = own_executable_path().parent_path();
    const std::vector<std::string> arguments = own_arguments(argc, argv);
    const fake_script::Call call{
        .tool = tool_name(arguments.empty() ? "" : arguments.front()),
        .arguments = std::vector<std::string>(arguments.begin() + std::min<std::size_t>(arguments.size(), 1),
                                              arguments.end()),
        .folder = std::filesystem::current_path(),
    };
    if (!record_call(folder, call)) {
        std::cerr << "fake " << call.tool << ": cannot record the call in " << folder.string() << '\n';
        return broken_fixture_exit_code;
    }

    // A tool installed without behaviours has no script yet.
    std::vector<fake_script::Behaviour> behaviours;
    const std::filesystem::path script_file = fake_script::script_path(folder, call.tool);
    if (std::ifstream script{script_file, std::ios::binary}) {
        auto read = fake_script::read_script(std::string(std::istreambuf_iterator<char>(script), {}));
        if (!read) {
            std::cerr << "fake " << call.tool << ": unreadable script " << script_file.string() << '\n';
            return broken_fixture_exit_code;
        }
        behaviours = std::move(*read);
    }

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
    for (const fake_script::Step& step : chosen->steps) play(step);
    return chosen->exit_code;
}
