#pragma once

#include <string>

// The process's current folder as UTF-8, invalid parts replaced by U+FFFD;
// empty when it cannot be read.
std::string current_folder_text();
