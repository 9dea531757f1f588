/*
 * Starts the toolchain views' operations on one name or on a list of names. Each builds the
 * operation's description text and binds the names into the job that start_operation runs.
 */
#include "app/views/view_actions.h"

#include <functional>
#include <utility>

#include "app/app_state.h"
#include "app/operations.h"
#include "platform/text.h"

void start_for_name(AppState& state, std::string name, std::string_view command, NameJob job) {
    std::string description = std::string(command) + " " + name;
    start_operation(state, std::move(description), std::bind_front(job, std::move(name)));
}

void start_for_entered_name(AppState& state, std::string& input, const NameOperation& operation) {
    // With kInstallToolchain and an input of " nightly ", the job gets "nightly" and the
    // description reads "rustup toolchain install nightly".
    std::string name(trim(input));
    if (name.empty()) {
        record_result(state, std::string(operation.blank_error));
        return;
    }
    input.clear();
    start_for_name(state, std::move(name), operation.command, operation.job);
}

void start_for_names(AppState& state, std::vector<std::string> names, const NamesOperation& operation) {
    if (names.empty()) {
        record_result(state, std::string(operation.none_text));
        return;
    }
    // For a verb "Remove", a noun "targets" and two names, the description reads "Remove 2
    // targets".
    std::string description =
        std::string(operation.verb) + " " + std::to_string(names.size()) + " " + std::string(operation.noun);
    start_operation(state, std::move(description),
                    [job = operation.job, names = std::move(names)](OperationSender sender) mutable {
                        job(std::move(names), std::move(sender));
                    });
}
