#pragma once

#include <optional>
#include <string>

// The per-user folder (UTF-8) where an application named `app_name` keeps its data;
// nothing when the system gives no such place.
std::optional<std::string> user_data_folder(const std::string& app_name);
