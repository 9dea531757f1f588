#pragma once

// The files through which FakeTools and the fake tool talk: a script per tool, written by the tests
// and played by the fake, and the calls log, written by the fake and read by the tests.
// Every string is stored as hex, so blanks, line ends and any byte survive.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fake_script {

inline constexpr std::string_view calls_log_name = "calls.log";

// The script of `tool`, next to the installed fake.
std::filesystem::path script_path(const std::filesystem::path& folder, std::string_view tool);
// The process ids that runs of `tool` recorded, one a line.
std::filesystem::path process_ids_path(const std::filesystem::path& folder, std::string_view tool);
// The ids recorded so far, in order.
std::vector<std::uint64_t> read_process_ids(const std::filesystem::path& folder, std::string_view tool);

struct Step {
    enum class Kind {
        Out, Err, Flood, Sleep, EchoStdin, ReadStdin, Hang, RecordProcessId, Start, WaitForFile, AcceptOutputs, LendOutputs
    };
    Kind kind = Kind::Out;
    // The bytes written for Out, Err and Flood, the prefix for EchoStdin, the tool for Start and LendOutputs,
    // the file's name for WaitForFile.
    std::string text;
    // The milliseconds for Sleep, the bytes for ReadStdin.
    int number = 0;
};

struct Behaviour {
    // Absent: any arguments.
    std::optional<std::vector<std::string>> arguments;
    std::vector<Step> steps;
    int exit_code = 0;
};

std::string write_script(const std::vector<Behaviour>& behaviours);
// Absent when the text is not a script.
std::optional<std::vector<Behaviour>> read_script(std::string_view text);

struct Call {
    std::string tool;
    std::vector<std::string> arguments;
    std::filesystem::path folder;
};

// One line, with its line end.
std::string write_call(const Call& call);
// A line without its line end; absent when it is not a call.
std::optional<Call> read_call(std::string_view line);

}  // namespace fake_script
