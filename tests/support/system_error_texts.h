#pragma once

#include <string>

// The system's own words for the failures that tests provoke, as the platform layer passes them on.

// Opening a file that does not exist.
std::string missing_file_text();
// Reading a folder as though it were a file.
std::string folder_read_as_file_text();
// Starting a program in a working folder that does not exist.
std::string missing_working_folder_text();
// Writing to a pipe whose reader has gone.
std::string broken_pipe_text();
