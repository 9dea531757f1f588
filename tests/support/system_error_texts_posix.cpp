#include "support/system_error_texts.h"

#include <cerrno>
#include <cstring>

std::string missing_file_text() { return std::strerror(ENOENT); }
std::string folder_read_as_file_text() { return std::strerror(EISDIR); }
std::string missing_working_folder_text() { return std::strerror(ENOENT); }
std::string broken_pipe_text() { return std::strerror(EPIPE); }
