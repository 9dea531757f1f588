#pragma once

#include <string>
#include <string_view>

#include "app/operation_message.h"

// The text the user reads when the operation `description` ends with `outcome`.
std::string operation_result_text(std::string_view description, const CommandOutcome& outcome);

inline constexpr const char* kOperationTerminatedText = "Background operation terminated unexpectedly.";
