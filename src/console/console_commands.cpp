/*
 * Starts and controls the Console view's one child process. Cargo commands are built from the
 * selected target and package, and typed command lines are split into words. Both go through
 * start_console_command, which refuses while a console process exists, spawns in the trimmed
 * project folder, echoes the folder and label into the log, and records the process. Input lines
 * go to the child's stdin writer; stopping kills the child and then releases it.
 */
#include "console/console_commands.h"

#include "app/app_state.h"
#include "console/console_polling.h"
#include "console/console_process.h"
#include "platform/text.h"

namespace {

// For example, "build" with target t and package p gives build --release --target t -p p, while
// "fmt" without a package gives just fmt.
std::vector<std::string> cargo_arguments(std::string_view name, const std::string& target,
                                         const std::optional<std::string>& package) {
    std::vector<std::string> arguments{std::string(name)};
    if (name == "build") arguments.emplace_back("--release");
    if (name != "fmt" && name != "clean") arguments.insert(arguments.end(), {"--target", target});
    if (package) arguments.insert(arguments.end(), {"-p", *package});
    return arguments;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

}  // namespace

void run_cargo_command(AppState& state, std::string_view name) {
    // While a command runs, the button does nothing and logs no error line.
    if (state.console_process) return;
    if (!state.selected_console_target) {
        state.output_log += "ERROR: No Rust target selected.\n";
        return;
    }
    if (trim(state.console_dir).empty()) {
        state.output_log += "ERROR: Project folder is empty.\n";
        return;
    }
    const auto arguments = cargo_arguments(name, *state.selected_console_target, state.selected_package);
    // The label echoes the full command, such as cargo build --release --target t.
    start_console_command(state, "cargo", arguments, "cargo " + joined(arguments));
}

void start_console_command(AppState& state, const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& label) {
    if (state.console_process) return;
    const std::string folder(trim(state.console_dir));
    if (folder.empty()) {
        state.output_log += "ERROR: Project folder is empty.\n";
        return;
    }
    auto process = spawn_console_process(program, arguments, folder);
    if (!process) {
        state.output_log += "ERROR starting '" + label + "': " + process.error() + "\n";
        return;
    }
    state.output_log += "\n" + folder + "> " + label + "\n\n";
    state.console_process = std::move(*process);
    state.running_command = label;
}

void run_command_line(AppState& state) {
    const auto words = split_words(state.console_command);
    // A blank or whitespace-only line does nothing and stays in the field.
    if (words.empty()) return;
    if (!state.console_process) {
        const std::string program(words.front());
        const std::vector<std::string> arguments(words.begin() + 1, words.end());
        // The echoed label is only the program name, without its arguments.
        start_console_command(state, program, arguments, program);
    }
    // The field is cleared even when a process is already running and nothing started, so that
    // line is lost.
    state.console_command.clear();
}

void send_console_input(AppState& state) {
    if (state.console_input.empty() || !state.console_process) return;
    // The field's text itself goes, so a huge paste is neither copied nor kept by the field.
    const auto written = write_console_stdin(*state.console_process, state.console_input);
    if (!written) state.output_log += "ERROR writing stdin: " + written.error() + "\n";
}

void stop_console_process(AppState& state) {
    if (state.console_process) {
        const auto killed = kill_console_process(*state.console_process);
        state.output_log += killed ? std::string("\n[Process terminated by user]\n")
                                   : "ERROR stopping process: " + killed.error() + "\n";
    }
    // The process is released even when killing failed, so the console leaves its running state
    // either way.
    end_console_process(state);
}
