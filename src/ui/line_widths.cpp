#include "ui/line_widths.h"

#include <algorithm>

namespace ui {

void LineWidths::replace(std::size_t first, std::size_t removed, std::span<const float> widths) {
    using Offset = std::ptrdiff_t;
    const auto begin = widths_.begin() + static_cast<Offset>(first);
    const auto end = begin + static_cast<Offset>(removed);
    widest_count_ -= static_cast<std::size_t>(std::count(begin, end, widest_));
    // Overwritten where the counts agree, so a line edited in place moves nothing after it.
    const std::size_t overwritten = std::min(removed, widths.size());
    const auto written = std::copy_n(widths.begin(), overwritten, begin);
    if (removed > overwritten) {
        widths_.erase(written, end);
    } else {
        widths_.insert(written, widths.begin() + static_cast<Offset>(overwritten), widths.end());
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
