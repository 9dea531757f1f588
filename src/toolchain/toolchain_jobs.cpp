#include "toolchain/toolchain_jobs.h"

#include "toolchain/command_runner.h"

namespace {

void run_single(const std::string& program, std::vector<std::string> arguments, const OperationSender& sender) {
    sender.send(Finished{run_streaming(program, arguments, sender)});
}

// One run per name, never stopping early.
void run_each(const std::string& program, const std::vector<std::string>& leading, const std::vector<std::string>& names,
              const OperationSender& sender) {
    std::vector<CommandOutcome> runs;
    for (const std::string& name : names) {
        std::vector<std::string> arguments = leading;
        arguments.push_back(name);
        runs.push_back(run_streaming(program, arguments, sender));
    }
    sender.send(Finished{combine_outcomes(runs)});
}

}  // namespace

CommandOutcome combine_outcomes(const std::vector<CommandOutcome>& runs) {
    CommandOutcome combined{.success = true};
    for (const CommandOutcome& run : runs) {
        if (run.success) continue;
        combined = CommandOutcome{.error = run.error, .exit_code = run.exit_code, .success = false};
    }
    return combined;
}

void toolchain_install_worker(std::string name, OperationSender sender) {
    run_single("rustup", {"toolchain", "install", std::move(name)}, sender);
}

void toolchain_uninstall_worker(std::string name, OperationSender sender) {
    run_single("rustup", {"toolchain", "uninstall", std::move(name)}, sender);
}

void default_toolchain_worker(std::string name, OperationSender sender) {
    run_single("rustup", {"default", std::move(name)}, sender);
}

void target_add_worker(std::string name, OperationSender sender) {
    run_single("rustup", {"target", "add", std::move(name)}, sender);
}

void target_remove_worker(std::string name, OperationSender sender) {
    run_single("rustup", {"target", "remove", std::move(name)}, sender);
}

void cargo_install_worker(std::string name, OperationSender sender) {
    run_single("cargo", {"install", std::move(name)}, sender);
}

void component_add_worker(std::vector<std::string> names, OperationSender sender) {
    run_each("rustup", {"component", "add"}, names, sender);
}

void component_remove_worker(std::vector<std::string> names, OperationSender sender) {
    run_each("rustup", {"component", "remove"}, names, sender);
}

void cargo_uninstall_worker(std::vector<std::string> names, OperationSender sender) {
    run_each("cargo", {"uninstall"}, names, sender);
}
