#pragma once

// The tick lists of the Components and Cargo Tools views, kept in the order of ticking.

#include <string>
#include <vector>

#include "toolchain/environment.h"

// Whether `selection` holds a name equal to `name` (byte for byte).
bool is_selected(const std::vector<std::string>& selection, const std::string& name);

// Ticking appends the name unless an equal one is there; unticking removes every equal one.
void set_ticked(std::vector<std::string>& selection, const std::string& name, bool ticked);

// The selected names whose first equal entry in `components` is not installed / is installed,
// in the order of `selected`; names that no entry has are left out.
std::vector<std::string> select_uninstalled(const std::vector<std::string>& selected,
                                            const std::vector<ComponentEntry>& components);
std::vector<std::string> select_installed(const std::vector<std::string>& selected,
                                          const std::vector<ComponentEntry>& components);
