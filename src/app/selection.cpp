#include "app/selection.h"

#include <algorithm>

namespace {

// Only the first entry of a name counts, even when a later one has the other state.
std::vector<std::string> select_by_state(const std::vector<std::string>& selected,
                                         const std::vector<ComponentEntry>& components, bool installed) {
    std::vector<std::string> names;
    for (const std::string& name : selected) {
        const auto entry = std::ranges::find(components, name, &ComponentEntry::name);
        if (entry != components.end() && entry->installed == installed) names.push_back(name);
    }
    return names;
}

}  // namespace

bool is_selected(const std::vector<std::string>& selection, const std::string& name) {
    return std::ranges::find(selection, name) != selection.end();
}

void set_ticked(std::vector<std::string>& selection, const std::string& name, bool ticked) {
    if (!ticked) {
        std::erase(selection, name);
    } else if (!is_selected(selection, name)) {
        selection.push_back(name);
    }
}

std::vector<std::string> select_uninstalled(const std::vector<std::string>& selected,
                                            const std::vector<ComponentEntry>& components) {
    return select_by_state(selected, components, false);
}

std::vector<std::string> select_installed(const std::vector<std::string>& selected,
                                          const std::vector<ComponentEntry>& components) {
    return select_by_state(selected, components, true);
}
