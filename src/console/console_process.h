#pragma once

// The console's running child; its process handles, standard input and output
// channel arrive with the console.
struct ConsoleProcess {};
