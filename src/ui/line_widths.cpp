#include "ui/line_widths.h"

#include <algorithm>

namespace ui {

void LineWidths::replace(std::size_t first, std::size_t removed, std::span<const float> widths) {
    const auto begin = widths_.begin() + static_cast<std::ptrdiff_t>(first);
    for (auto at = begin; at != begin + static_cast<std::ptrdiff_t>(removed); ++at) {
        if (*at == widest_) --widest_count_;
    }
    const auto replaced = std::min(removed, widths.size());
    std::copy_n(widths.begin(), replaced, begin);
    if (removed > widths.size()) {
        widths_.erase(begin + static_cast<std::ptrdiff_t>(replaced), begin + static_cast<std::ptrdiff_t>(removed));
    } else {
        widths_.insert(begin + static_cast<std::ptrdiff_t>(replaced), widths.begin() + static_cast<std::ptrdiff_t>(replaced),
                       widths.end());
    }
    for (const float width : widths) {
        if (width > widest_) {
            widest_ = width;
            widest_count_ = 0;
        }
        if (width == widest_) ++widest_count_;
    }
    if (widest_count_ == 0) count_widest();
}

void LineWidths::count_widest() {
    widest_ = widths_.empty() ? 0.0f : *std::ranges::max_element(widths_);
    widest_count_ = static_cast<std::size_t>(std::ranges::count(widths_, widest_));
}

}  // namespace ui
