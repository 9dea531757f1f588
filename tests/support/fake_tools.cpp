#include "support/fake_tools.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("FakeTools: " + what + ": " + std::strerror(errno));
}

std::filesystem::path create_fresh_folder() {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               ("tolvane-fake-tools-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(candidate)) return std::filesystem::canonical(candidate);
    }
    throw std::runtime_error("FakeTools: no fresh temporary folder");
}

// Closes on release, so a failed copy leaks nothing.
struct FileDescriptor {
    int value;
    ~FileDescriptor() {
        if (value >= 0) ::close(value);
    }
};

// Both ends are close-on-exec: a child started by another thread meanwhile must not keep the copy
// open for writing, or running the copy fails with "text file busy" for as long as that child lives.
void copy_executable(const std::filesystem::path& from, const std::filesystem::path& to) {
    const FileDescriptor source{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (source.value < 0) fail("cannot read " + from.string());
    FileDescriptor target{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755)};
    if (target.value < 0) fail("cannot create " + to.string());
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(source.value, buffer, sizeof buffer)) > 0) {
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(target.value, buffer + done, count - done);
            if (written < 0) fail("cannot write " + to.string());
            done += written;
        }
    }
    if (count < 0) fail("cannot read " + from.string());
    if (::close(std::exchange(target.value, -1)) != 0) fail("cannot write " + to.string());
}

std::string joined_call(const fake_script::Call& call) {
    std::string text = call.tool;
    for (const std::string& argument : call.arguments) text += ' ' + argument;
    return text;
}

}  // namespace

FakeBehaviour::FakeBehaviour(FakeTools& tools, std::string tool, std::size_t index)
    : tools_(tools), tool_(std::move(tool)), index_(index) {}

fake_script::Behaviour& FakeBehaviour::behaviour() { return tools_.behaviours_.at(tool_).at(index_); }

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

FakeBehaviour& FakeBehaviour::raw_out(std::string_view bytes) { return out(bytes); }

FakeBehaviour& FakeBehaviour::raw_err(std::string_view bytes) { return err(bytes); }

FakeBehaviour& FakeBehaviour::sleep_ms(int milliseconds) {
    return add({.kind = fake_script::Step::Kind::Sleep, .milliseconds = milliseconds});
}

FakeBehaviour& FakeBehaviour::echo_stdin(std::string_view prefix) {
    return add({.kind = fake_script::Step::Kind::EchoStdin, .text = std::string(prefix)});
}

FakeBehaviour& FakeBehaviour::hang() { return add({.kind = fake_script::Step::Kind::Hang}); }

FakeBehaviour& FakeBehaviour::exit(int code) {
    behaviour().exit_code = code;
    tools_.write_script(tool_);
    return *this;
}

FakeTools::FakeTools() : folder_(create_fresh_folder()) {
    if (const char* path = std::getenv("PATH")) previous_path_ = path;
    ::setenv("PATH", folder_.c_str(), 1);
}

FakeTools::~FakeTools() {
    if (previous_path_) {
        ::setenv("PATH", previous_path_->c_str(), 1);
    } else {
        ::unsetenv("PATH");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void FakeTools::install(const std::string& tool) {
    // Copied only once: a running copy cannot be overwritten, and the script alone changes anyway.
    if (behaviours_.try_emplace(tool).second) copy_executable(TOLVANE_FAKE_TOOL_PATH, folder_ / tool);
}

FakeBehaviour FakeTools::on(const std::string& tool, std::vector<std::string> arguments) {
    return define(tool, std::move(arguments));
}

FakeBehaviour FakeTools::on_any(const std::string& tool) { return define(tool, std::nullopt); }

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

// Replaced whole, so a tool starting meanwhile reads either the old script or the new one.
void FakeTools::write_script(const std::string& tool) const {
    const auto script = fake_script::script_path(folder_, tool);
    auto written = script;
    written += ".new";
    {
        std::ofstream file(written, std::ios::binary | std::ios::trunc);
        file << fake_script::write_script(behaviours_.at(tool));
        if (!file.flush()) fail("cannot write " + written.string());
    }
    std::filesystem::rename(written, script);
}

std::vector<std::string> FakeTools::calls() const {
    std::vector<std::string> texts;
    for (const auto& call : calls_with_folders()) texts.push_back(joined_call(call));
    return texts;
}

std::vector<fake_script::Call> FakeTools::calls_with_folders() const {
    std::vector<fake_script::Call> calls;
    std::ifstream log(folder_ / fake_script::calls_log_name, std::ios::binary);
    for (std::string line; std::getline(log, line);) {
        auto call = fake_script::read_call(line);
        if (!call) throw std::runtime_error("FakeTools: unreadable line in the calls log: " + line);
        calls.push_back(std::move(*call));
    }
    return calls;
}
