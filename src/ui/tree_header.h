#pragma once

#include <string_view>

#include "ui/layout.h"
#include "ui/widgets.h"

namespace ui {

// One level of a tree: a collapsing header with `hover` over its own line, whose body's widgets take their
// identities within this header, so equal labels under different parents keep their own open state.
// The body runs only while the header is open.
template <class Body>
bool tree_header(std::string_view label, bool default_open, std::string_view hover, Body&& body) {
    const bool open = begin_collapsing_header(label, default_open);
    hover_text(hover);
    if (open) {
        with_id(label, body);
        end_collapsing_header();
    }
    return open;
}

}  // namespace ui
