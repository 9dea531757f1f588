#pragma once

// What Linux says of a process in /proc/<id>/stat, read without exceptions: the process may end while
// it is read, and the read then fails.

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/utf8_path.h"
#include "platform/whole_file.h"

struct ProcessStat {
    // "Z" for a zombie.
    char state = 0;
    pid_t parent = 0;
    pid_t process_group = 0;
};

// Absent when there is no such process (any longer). The fields follow the command's closing parenthesis.
inline std::optional<ProcessStat> read_process_stat(const std::string& id) {
    const auto stat = read_whole_file(path_from_utf8("/proc/" + id + "/stat"));
    if (!stat) return std::nullopt;
    const std::size_t closing = stat->rfind(')');
    if (closing == std::string::npos) return std::nullopt;
    ProcessStat found;
    long parent = 0;
    long process_group = 0;
    if (std::sscanf(stat->c_str() + closing + 1, " %c %ld %ld", &found.state, &parent, &process_group) != 3) {
        return std::nullopt;
    }
    found.parent = static_cast<pid_t>(parent);
    found.process_group = static_cast<pid_t>(process_group);
    return found;
}
