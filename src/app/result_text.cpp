#include "app/result_text.h"

#include "common/exit_code_text.h"

std::string operation_result_text(std::string_view description, const CommandOutcome& outcome) {
    if (outcome.success) return std::string(description) + " completed successfully.";
    if (outcome.error) return "ERROR: " + *outcome.error;
    return "ERROR: " + std::string(description) + " failed. Exit code: " + optional_exit_code_text(outcome.exit_code) +
           ".";
}
