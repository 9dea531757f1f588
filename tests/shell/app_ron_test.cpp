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

TEST(AppRon, KeepsTheScaleItsSizesWereTakenAt) {
    for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f, 1.0416666f}) {
        const PersistedState state{WindowGeometry{0, 0, 1536, 1152}, "", scale};
        const auto read = shell::read_app_ron(shell::write_app_ron(state));
        ASSERT_TRUE(read.has_value()) << shell::write_app_ron(state);
        EXPECT_EQ(read->scale, scale);
    }
    // As the shell wrote it before it kept the scale: the sizes of 100 %.
    const auto old = shell::read_app_ron("(window: Some((x: 1, y: 2, width: 1100, height: 820)), gui_settings: \"\",)");
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->scale, 1.0f);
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
             "(window: None, scale: 0, gui_settings: \"\",)",
             "(window: None, scale: -1.5, gui_settings: \"\",)",
             "(window: None, scale: inf, gui_settings: \"\",)",
             "(window: None, scale: large, gui_settings: \"\",)",
         }) {
        EXPECT_FALSE(shell::read_app_ron(text).has_value()) << text;
    }
}
