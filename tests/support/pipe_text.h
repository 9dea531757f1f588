#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"

// Everything a child writes to the pipe until it ends; a read error fails the test.
inline std::string read_all(PipeReader reader) {
    std::string text;
    char buffer[4096];
    while (true) {
        const auto count = reader.read(buffer, sizeof buffer);
        if (!count) {
            ADD_FAILURE() << count.error();
            return text;
        }
        if (*count == 0) return text;
        text.append(buffer, *count);
    }
}
