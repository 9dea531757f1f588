#pragma once

#include <optional>
#include <string>

#include "shell/app_ron.h"

namespace shell {

// "app.ron" in a folder, made when first saved; without a folder nothing is loaded or saved.
class Persistence {
public:
    // The folder is UTF-8, such as the one user_data_folder gives.
    explicit Persistence(const std::optional<std::string>& folder);

    // A missing or unreadable file gives the empty state.
    PersistedState load();
    // Writes only when the state differs from what was last loaded or saved.
    void save(const PersistedState& state);

private:
    std::string path_;
    std::string last_written_;
};

}  // namespace shell
