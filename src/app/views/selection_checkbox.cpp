/*
 * Draws one row's checkbox without text and mirrors each toggle into the selection list.
 */
#include "app/views/selection_checkbox.h"

#include "app/selection.h"
#include "ui/widgets.h"

void selection_checkbox(const std::string& name, std::vector<std::string>& selection, bool selected) {
    bool ticked = selected;
    if (ui::checkbox("##" + name, ticked)) set_ticked(selection, name, ticked);
}
