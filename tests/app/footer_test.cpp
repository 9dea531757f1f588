#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/frame.h"
#include "common/version.h"
#include "support/fake_tools.h"
#include "support/ui_driver.h"
#include "ui/fonts.h"

namespace {

// The program's fonts with each proportional face the system has in place of the preferred one, and
// with the toolkit's built-in font, which is wider than any of them.
std::vector<std::pair<std::string, ui::FontFaces>> body_font_cases() {
    std::vector<std::pair<std::string, ui::FontFaces>> cases;
    const ui::FontFaces installed = ui::installed_font_faces();
    for (const std::string_view face : font_faces(FontRole::Proportional)) {
        auto file = read_font_face(FontRole::Proportional, face);
        if (!file) continue;
        ui::FontFaces faces = installed;
        faces.proportional = std::move(file);
        cases.emplace_back(std::string(face), std::move(faces));
    }
    cases.emplace_back("the built-in font", ui::FontFaces{});
    return cases;
}

}  // namespace

TEST(FooterTest, EveryTextShowsWholeInTheNarrowestWindowWithEveryBodyFont) {
    FakeTools tools;
    AppState state;
    UiDriver driver([&] { update(state); });
    // The footer lies right of the menu panel, inside the window's padding.
    constexpr float kMenuWidth = 180.0f;
    const float right_edge = 1024.0f - ImGui::GetStyle().WindowPadding.x;
    const std::vector<std::string> texts = {std::string("Tolvane ") + kProductVersion, "The Tolvane project",
                                            "Reports: the project's issue tracker", "For Rust developers",
                                            "rust-lang.org"};
    for (const auto& [name, faces] : body_font_cases()) {
        ui::load_fonts(faces);
        driver.frames(3);
        const ui::DrawnItem* first = driver.find(texts.front());
        ASSERT_NE(first, nullptr) << name;
        for (const std::string& text : texts) {
            const ui::DrawnItem* item = driver.find(text);
            ASSERT_NE(item, nullptr) << text << " with " << name;
            EXPECT_TRUE(item->visible) << text << " with " << name;
            EXPECT_GE(item->rect.min_x, first->rect.min_x) << text << " with " << name;
            EXPECT_GT(item->rect.min_x, kMenuWidth) << text << " with " << name;
            EXPECT_LE(item->rect.max_x, right_edge) << text << " with " << name;
            // Above the window's bottom edge: the footer grows to hold a second line.
            EXPECT_LE(item->rect.max_y, 768.0f) << text << " with " << name;
        }
    }
}
