#pragma once

#include <string>

// The rustup installer build that runs on this system.
struct InstallerPlatform {
    std::string triple;
    std::string executable_suffix;
};

InstallerPlatform installer_platform();
