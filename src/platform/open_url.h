#pragma once

#include <string>

// Opens the address in the default browser, passed as one argument (no shell).
void open_in_browser(const std::string& address);
