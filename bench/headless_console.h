#pragma once

#include "app/app_state.h"
#include "support/ui_driver.h"

// The program's window in the Console view, drawn headless as the window draws it: with the vertex
// offsets of its OpenGL 3 renderer, which draws lists of more than 65,536 vertices, and without the
// driver's item recording, which copies every drawn text, the whole log included.
struct HeadlessConsole {
    HeadlessConsole();

    AppState state;
    UiDriver driver;
};
