#pragma once

// The system's own text for a Windows error code (Windows builds only).

#include <expected>
#include <string>

// The FormatMessageW text for a GetLastError code, without its trailing line end.
std::string windows_error_text(unsigned long error);

// The calling thread's GetLastError as a Result's error.
std::unexpected<std::string> last_windows_error();
