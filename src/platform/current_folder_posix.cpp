#include "platform/current_folder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/text.h"

std::string current_folder_text() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return decode_utf8_lossy(buffer.data());
}
