#pragma once

#include <string>

// One entry of the online toolchain catalog.
struct OnlineToolchain {
    std::string name;
    std::string channel;
    std::string version;
};
