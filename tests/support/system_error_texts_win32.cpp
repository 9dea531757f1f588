#include "support/system_error_texts.h"

#include <windows.h>

#include "platform/windows_error.h"

std::string missing_file_text() { return windows_error_text(ERROR_FILE_NOT_FOUND); }
std::string folder_read_as_file_text() { return windows_error_text(ERROR_ACCESS_DENIED); }
std::string missing_working_folder_text() { return windows_error_text(ERROR_DIRECTORY); }
std::string broken_pipe_text() { return windows_error_text(ERROR_NO_DATA); }
