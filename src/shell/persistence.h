#pragma once

#include <string>

#include "shell/app_ron.h"

namespace shell {

// "app.ron" in the per-user data folder of the application.
class Persistence {
public:
    explicit Persistence(const std::string& app_name);

    // A missing or unreadable file gives the empty state.
    PersistedState load();
    // Writes only when the state differs from what was last loaded or saved.
    void save(const PersistedState& state);

private:
    std::string path_;
    std::string last_written_;
};

}  // namespace shell
