#pragma once

// How one fake tool holds another's standard output and error open without being its child, so that a
// test can leave a run's outputs open after the run's child has ended without the child having to start
// a program while the test may end it (wine leaves a program half-started when its parent is ended
// meanwhile, holding the test runner's own output open for good).

#include <filesystem>
#include <string>

// Readies the calling fake, named `self`, to hold outputs lent to it until it ends.
bool accept_lent_outputs(const std::filesystem::path& folder, const std::string& self);

// Gives the calling fake's standard output and error to the running fake `holder`, which has accepted
// lent outputs and recorded its process id; they stay open there whether or not the lender goes on.
bool lend_outputs(const std::filesystem::path& folder, const std::string& holder);
