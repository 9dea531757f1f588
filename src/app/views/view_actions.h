#pragma once

// How the toolchain views start their operations.

#include <string>
#include <string_view>
#include <vector>

#include "app/operation_message.h"

struct AppState;

using NameJob = void (*)(std::string, OperationSender);
using NamesJob = void (*)(std::vector<std::string>, OperationSender);

// An operation on one typed name, described as "<command> <name>".
struct NameOperation {
    std::string_view command;
    std::string_view blank_error;
    NameJob job;
};

// An operation on a list of names, described as "<verb> <count> <noun>".
struct NamesOperation {
    std::string_view verb;
    std::string_view noun;
    std::string_view none_text;
    NamesJob job;
};

// Starts the operation described as "<command> <name>" with the job for `name`.
void start_for_name(AppState& state, std::string name, std::string_view command, NameJob job);

// Starts the operation on the trimmed `input` and empties it; a blank one records the
// error and keeps the field as it was.
void start_for_entered_name(AppState& state, std::string& input, const NameOperation& operation);

// Starts the operation on `names`, in their order; with no names it records the none text instead.
void start_for_names(AppState& state, std::vector<std::string> names, const NamesOperation& operation);
