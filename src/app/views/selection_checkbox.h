#pragma once

#include <string>
#include <vector>

// A checkbox without text for `name`, ticked when `selected`; a change ticks or unticks the
// name in `selection`. Its identity comes from the name, so each row keeps its own box.
void selection_checkbox(const std::string& name, std::vector<std::string>& selection, bool selected);
