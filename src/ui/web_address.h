#pragma once

#include <string_view>

namespace ui {

// Only http:// and https:// addresses are ever handed to the browser.
bool is_web_address(std::string_view address);

}  // namespace ui
