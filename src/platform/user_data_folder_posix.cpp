#include "platform/user_data_folder.h"

#include <cstdlib>

std::optional<std::string> user_data_folder(const std::string& app_name) {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/" + app_name;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/" + app_name;
    return std::nullopt;
}
