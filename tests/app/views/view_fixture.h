#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/frame.h"
#include "support/eventually.h"
#include "support/fake_tools.h"
#include "support/ui_driver.h"

// Whole frames of the program with one view selected and scripted tools alone on PATH,
// so nothing a click starts or refreshes can reach the real Rust installation.
class ViewFixture : public ::testing::Test {
protected:
    explicit ViewFixture(View view) { state.view = view; }

    // Auto-sized windows show from their second frame on.
    void SetUp() override { driver.frames(2); }

    // Whether the item is drawn enabled; a missing item fails the test.
    bool enabled(std::string_view label, int nth = 0) const {
        const ui::DrawnItem* item = driver.find(label, nth);
        if (!item) ADD_FAILURE() << "no item labelled \"" << label << "\"";
        return item && item->enabled;
    }

    bool drawn(std::string_view label) const { return driver.find(label) != nullptr; }

    // The label drawn right after `caption`, as the right cell of a grid row.
    std::string value_after(std::string_view caption) const {
        const auto& items = driver.items();
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            if (items[i].label == caption) return items[i + 1].label;
        }
        ADD_FAILURE() << "nothing drawn after \"" << caption << "\"";
        return {};
    }

    // The labels of the items drawn after the item `from` and before the item `to`.
    std::vector<std::string> labels_between(std::string_view from, std::string_view to) const {
        std::vector<std::string> found;
        bool inside = false;
        for (const ui::DrawnItem& item : driver.items()) {
            if (inside && item.label == to) return found;
            if (inside) found.push_back(item.label);
            if (item.label == from) inside = true;
        }
        ADD_FAILURE() << "no \"" << from << "\" followed by \"" << to << "\"";
        return found;
    }

    // Draws frames until the running operation has ended; its result is recorded by then.
    void finish_operation() {
        const bool ended = eventually([&] {
            driver.frame();
            return !state.busy;
        });
        ASSERT_TRUE(ended) << "the operation never ended";
    }

    FakeTools tools;
    AppState state;
    UiDriver driver{[this] { update(state); }};
};
