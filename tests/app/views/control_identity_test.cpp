// Every view with realistic data: no two controls drawn in one frame share the toolkit's identity,
// which would make the second one take no clicks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/app_state.h"
#include "app/frame.h"
#include "app/view.h"
#include "support/fake_tools.h"
#include "support/realistic_installation.h"
#include "support/ui_driver.h"

using ui::ItemKind;

namespace {

bool takes_input(ItemKind kind) {
    switch (kind) {
        case ItemKind::Button:
        case ItemKind::Selectable:
        case ItemKind::Checkbox:
        case ItemKind::TextField:
        case ItemKind::TextArea:
        case ItemKind::Combo:
        case ItemKind::CollapsingHeader: return true;
        default: return false;
    }
}

TEST(ControlIdentity, NoTwoControlsOfAViewShareAnIdentity) {
    FakeTools tools;
    script_realistic_installation(tools);
    AppState state = AppState::create();
    state.console_dir = tools.folder().string();
    UiDriver driver([&] { update(state); });
    for (const ViewInfo& info : kViews) {
        SCOPED_TRACE(info.menu_label);
        state.view = info.view;
        driver.frames(3);
        std::map<unsigned, std::string> seen;
        for (const ui::DrawnItem& item : driver.items()) {
            // An item recorded without the toolkit's identity has nothing to share.
            if (!takes_input(item.kind) || item.identity == 0) continue;
            const auto [first, inserted] = seen.emplace(item.identity, item.id);
            EXPECT_TRUE(inserted) << "\"" << item.id << "\" has the identity of \"" << first->second << "\"";
        }
    }
}

}  // namespace
