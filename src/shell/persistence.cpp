#include "shell/persistence.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/utf8_path.h"

namespace shell {

Persistence::Persistence(const std::optional<std::string>& folder) {
    if (folder) path_ = *folder + "/app.ron";
}

PersistedState Persistence::load() {
    if (path_.empty()) return {};
    std::ifstream file(path_from_utf8(path_), std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    last_written_ = text.str();
    return read_app_ron(last_written_).value_or(PersistedState{});
}

void Persistence::save(const PersistedState& state) {
    if (path_.empty()) return;
    std::string text = write_app_ron(state);
    if (text == last_written_) return;
    const std::filesystem::path target = path_from_utf8(path_);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // Write beside the file and rename, so a crash never leaves half a file.
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) {
            std::fprintf(stderr, "Could not save %s\n", path_.c_str());
            return;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "Could not save %s: %s\n", path_.c_str(), error.message().c_str());
        return;
    }
    last_written_ = std::move(text);
}

}  // namespace shell
