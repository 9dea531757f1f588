#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_driver.h"

// The text-less selection checkboxes of the grids, found by the identity their name gives them.
inline const ui::DrawnItem* find_checkbox(const UiDriver& driver, const std::string& name) {
    for (const ui::DrawnItem& item : driver.items()) {
        if (item.kind == ui::ItemKind::Checkbox && item.id == "##" + name) return &item;
    }
    return nullptr;
}

inline void click_checkboxes(UiDriver& driver, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const ui::DrawnItem* box = find_checkbox(driver, name);
        if (!box) {
            ADD_FAILURE() << "no checkbox for \"" << name << "\"";
            continue;
        }
        driver.click_at((box->rect.min_x + box->rect.max_x) * 0.5f, (box->rect.min_y + box->rect.max_y) * 0.5f);
    }
}

// The names whose checkbox is drawn ticked, in drawing order.
inline std::vector<std::string> ticked_names(const UiDriver& driver) {
    std::vector<std::string> names;
    for (const ui::DrawnItem& item : driver.items()) {
        if (item.kind == ui::ItemKind::Checkbox && item.active) names.push_back(item.id.substr(2));
    }
    return names;
}
