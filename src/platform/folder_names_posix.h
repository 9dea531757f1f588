#pragma once

// The names in a folder held by its descriptor (POSIX builds only).

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"

// Every name in the open folder but "." and ".."; the folder stays open.
inline Result<std::vector<std::string>> folder_names(int folder) {
    // The listing owns the descriptor it reads, so it reads a copy. The copy shares the reading
    // position with the folder's own descriptor, so the listing starts over from the top.
    const int copy = dup(folder);
    if (copy < 0) return std::unexpected(std::string(std::strerror(errno)));
    DIR* listing = fdopendir(copy);
    if (listing == nullptr) {
        const int error = errno;
        close(copy);
        return std::unexpected(std::string(std::strerror(error)));
    }
    rewinddir(listing);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* item = readdir(listing)) {
        std::string name = item->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
        errno = 0;
    }
    const int error = errno;
    closedir(listing);
    if (error != 0) return std::unexpected(std::string(std::strerror(error)));
    return names;
}
