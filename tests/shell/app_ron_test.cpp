#include "shell/app_ron.h"

#include <gtest/gtest.h>

using shell::PersistedState;
using shell::WindowGeometry;

TEST(AppRon, RoundTripsGeometryAndSettingsText) {
    const PersistedState state{WindowGeometry{-20, 35, 1100, 820}, "[Window][menu]\nSize=250,700\n\"quoted\" \\ \t\x01"};
    const auto read = shell::read_app_ron(shell::write_app_ron(state));
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->window.has_value());
    EXPECT_EQ(read->window->x, -20);
    EXPECT_EQ(read->window->y, 35);
    EXPECT_EQ(read->window->width, 1100);
    EXPECT_EQ(read->window->height, 820);
    EXPECT_EQ(read->gui_settings, state.gui_settings);

    const auto without_window = shell::read_app_ron(shell::write_app_ron(PersistedState{}));
    ASSERT_TRUE(without_window.has_value());
    EXPECT_FALSE(without_window->window.has_value());
}

TEST(AppRon, RejectsAnythingItDidNotWrite) {
    for (const char* text : {
             "",
             "garbage",
             "(",
             "(window: Some((x: 1, y: 2, width: 3)), gui_settings: \"\",)",
             "(window: Some((x: 1, y: 2, width: 0, height: 5)), gui_settings: \"\",)",
             "(window: Maybe, gui_settings: \"\",)",
             "(window: None, gui_settings: \"unterminated)",
             "(window: None, gui_settings: \"bad \\q escape\",)",
             "(window: None, colour: \"red\",)",
             "(window: None, gui_settings: \"\",) trailing",
         }) {
        EXPECT_FALSE(shell::read_app_ron(text).has_value()) << text;
    }
}
