/*
 * Builds a folder of scripted fake tools for tests and reads back what they did. FakeTools copies
 * the fake program into its temporary folder once per tool name. It keeps each tool's behaviours
 * in memory and rewrites that tool's whole script file after every change. FakeBehaviour is a
 * handle that adds steps to, or sets the exit code of, one stored behaviour, and each such change
 * triggers that rewrite. Results come back from files the fake writes in the same folder: the
 * calls log, parsed line by line, and the per-tool process id files.
 */
#include "support/fake_tools.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/installer_platform.h"
#include "platform/utf8_path.h"
#include "support/tool_files.h"

namespace {

// Every setup or read failure here surfaces as a runtime_error whose text starts with "FakeTools:
// ".
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("FakeTools: " + what); }

// The tool name, then each argument preceded by one blank, so an empty argument still adds a
// blank: "x" with {"a", ""} gives "x a ".
std::string joined_call(const fake_script::Call& call) {
    std::string text = call.tool;
    for (const std::string& argument : call.arguments) text += ' ' + argument;
    return text;
}

}  // namespace

// Keeps the tool name and an index rather than a reference to the Behaviour, since later
// definitions can append to the vector and move its elements.
FakeBehaviour::FakeBehaviour(FakeTools& tools, std::string tool, std::size_t index)
    : tools_(tools), tool_(std::move(tool)), index_(index) {}

// Looked up afresh on every use through at(), which throws if the tool or the index is missing.
fake_script::Behaviour& FakeBehaviour::behaviour() { return tools_.behaviours_.at(tool_).at(index_); }

// Each added step rewrites the whole script at once, so a tool started between two chained calls
// plays the steps added so far.
FakeBehaviour& FakeBehaviour::add(fake_script::Step step) {
    behaviour().steps.push_back(std::move(step));
    tools_.write_script(tool_);
    return *this;
}

FakeBehaviour& FakeBehaviour::out(std::string_view text) {
    return add({.kind = fake_script::Step::Kind::Out, .text = std::string(text)});
}

FakeBehaviour& FakeBehaviour::err(std::string_view text) {
    return add({.kind = fake_script::Step::Kind::Err, .text = std::string(text)});
}

// Same as out: the script stores every string as hex, so any bytes already pass through unchanged.
FakeBehaviour& FakeBehaviour::raw_out(std::string_view bytes) { return out(bytes); }

FakeBehaviour& FakeBehaviour::raw_err(std::string_view bytes) { return err(bytes); }

FakeBehaviour& FakeBehaviour::sleep_ms(int milliseconds) {
    return add({.kind = fake_script::Step::Kind::Sleep, .number = milliseconds});
}

FakeBehaviour& FakeBehaviour::echo_stdin(std::string_view prefix) {
    return add({.kind = fake_script::Step::Kind::EchoStdin, .text = std::string(prefix)});
}

FakeBehaviour& FakeBehaviour::read_stdin(int bytes) {
    return add({.kind = fake_script::Step::Kind::ReadStdin, .number = bytes});
}

FakeBehaviour& FakeBehaviour::flood(std::string_view text) {
    return add({.kind = fake_script::Step::Kind::Flood, .text = std::string(text)});
}

FakeBehaviour& FakeBehaviour::hang() { return add({.kind = fake_script::Step::Kind::Hang}); }

FakeBehaviour& FakeBehaviour::record_process_id() { return add({.kind = fake_script::Step::Kind::RecordProcessId}); }

FakeBehaviour& FakeBehaviour::start(std::string_view tool) {
    return add({.kind = fake_script::Step::Kind::Start, .text = std::string(tool)});
}

FakeBehaviour& FakeBehaviour::wait_for_file(std::string_view name) {
    return add({.kind = fake_script::Step::Kind::WaitForFile, .text = std::string(name)});
}

FakeBehaviour& FakeBehaviour::accept_lent_outputs() { return add({.kind = fake_script::Step::Kind::AcceptOutputs}); }

FakeBehaviour& FakeBehaviour::lend_outputs_to(std::string_view tool) {
    return add({.kind = fake_script::Step::Kind::LendOutputs, .text = std::string(tool)});
}

// Sets the code instead of adding a step, so its place in the chain does not matter; the script is
// rewritten just as after add.
FakeBehaviour& FakeBehaviour::exit(int code) {
    behaviour().exit_code = code;
    tools_.write_script(tool_);
    return *this;
}

// folder_ is declared before path_, so the folder exists before PATH is pointed at it; if the
// folder path is empty the constructor throws, and path_, already built, is destroyed.
FakeTools::FakeTools(const std::string& folder_prefix)
    : folder_(folder_prefix), path_("PATH", utf8_from_path(folder_.path())) {
    if (folder_.path().empty()) fail("no fresh temporary folder");
}

void FakeTools::install(const std::string& tool) {
    // Copied only once: a running copy cannot be overwritten, and the script alone changes anyway.
    if (behaviours_.try_emplace(tool).second) {
        // The copy's file name is the tool name plus the platform's executable suffix, because the
        // fake takes its tool name from its own file name.
        copy_executable(path_from_utf8(TOLVANE_FAKE_TOOL_PATH),
                        folder() / path_from_utf8(tool + installer_platform().executable_suffix));
    }
}

FakeBehaviour FakeTools::on(const std::string& tool, std::vector<std::string> arguments) {
    return define(tool, std::move(arguments));
}

FakeBehaviour FakeTools::on_any(const std::string& tool) { return define(tool, std::nullopt); }

// Looks for a behaviour with equal arguments, where an absent list only equals another absent one,
// and resets it to an empty behaviour with exit code 0; if none is found, a new one is appended.
// For example, defining {"a"} twice keeps a single behaviour at index 0 holding only the later
// steps. The script is written even before any step is added.
FakeBehaviour FakeTools::define(const std::string& tool, std::optional<std::vector<std::string>> arguments) {
    install(tool);
    auto& behaviours = behaviours_.at(tool);
    std::size_t index = 0;
    while (index < behaviours.size() && behaviours[index].arguments != arguments) ++index;
    if (index == behaviours.size()) behaviours.emplace_back();
    behaviours[index] = fake_script::Behaviour{.arguments = std::move(arguments)};
    write_script(tool);
    return FakeBehaviour(*this, tool, index);
}

void FakeTools::write_script(const std::string& tool) const { write_script_into(tool, folder()); }

// Replaced whole, so a tool starting meanwhile reads either the old script or the new one.
void FakeTools::write_script_into(const std::string& tool, const std::filesystem::path& folder) const {
    // The ".new" file sits beside the script, so the rename stays within one folder.
    const auto script = fake_script::script_path(folder, tool);
    auto written = script;
    written += ".new";
    {
        std::ofstream file(written, std::ios::binary | std::ios::trunc);
        file << fake_script::write_script(behaviours_.at(tool));
        // flush's result covers the whole write; the stream closes at the end of this block,
        // before the rename.
        if (!file.flush()) fail("cannot write " + utf8_from_path(written));
    }
    // rename puts the new script in place of the old one in a single step, and throws
    // filesystem_error if it fails.
    std::filesystem::rename(written, script);
}

std::string FakeTools::program_bytes() {
    std::ifstream program(path_from_utf8(TOLVANE_FAKE_TOOL_PATH), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(program), {});
    // An unreadable program yields no bytes, and getting no bytes is treated as a failure.
    if (bytes.empty()) fail(std::string("cannot read ") + TOLVANE_FAKE_TOOL_PATH);
    return bytes;
}

std::vector<std::string> FakeTools::calls() const {
    std::vector<std::string> texts;
    for (const auto& call : calls_with_folders()) texts.push_back(joined_call(call));
    return texts;
}

std::vector<std::uint64_t> FakeTools::process_ids(const std::string& tool) const {
    return fake_script::read_process_ids(folder(), tool);
}

std::string FakeTools::process_ids_file(const std::string& tool) const {
    return utf8_from_path(fake_script::process_ids_path(folder(), tool).filename());
}

std::vector<fake_script::Call> FakeTools::calls_with_folders() const {
    std::vector<fake_script::Call> calls;
    // Before the first call the log does not exist; the stream then fails and the loop yields an
    // empty list.
    std::ifstream log(folder() / fake_script::calls_log_name, std::ios::binary);
    for (std::string line; std::getline(log, line);) {
        auto call = fake_script::read_call(line);
        // A line that does not parse throws instead of being skipped, so a damaged log cannot pass
        // for fewer calls.
        if (!call) throw std::runtime_error("FakeTools: unreadable line in the calls log: " + line);
        calls.push_back(std::move(*call));
    }
    return calls;
}
