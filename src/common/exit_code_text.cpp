/*
 * Formats an optional exit code as "Some(n)", or "None" when absent.
 */
#include "common/exit_code_text.h"

std::string optional_exit_code_text(std::optional<std::int32_t> exit_code) {
    if (!exit_code) return "None";
    return "Some(" + std::to_string(*exit_code) + ")";
}
