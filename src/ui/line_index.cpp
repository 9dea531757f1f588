#include "ui/line_index.h"

#include <algorithm>
#include <cstring>

namespace ui {

LineIndex::LineIndex(Measure measure) : measure_(measure) {
    const float empty_line = measure_({});
    widths_.replace(0, 0, {&empty_line, 1});
}

bool LineIndex::appended(std::string_view text) {
    const std::size_t lines_before = starts_.size();
    const std::size_t size_before = size_;
    if (text.size() == size_before) return false;
    size_ = text.size();
    // The last line grows by what comes before the first new end of line.
    add_starts(text, size_before, text.size(), lines_before);
    measure_lines(text, lines_before - 1, 1, starts_.size() - lines_before + 1);
    return true;
}

void LineIndex::reset(std::string_view text) {
    const std::size_t lines_before = starts_.size();
    size_ = text.size();
    starts_.assign(1, 0);
    add_starts(text, 0, text.size(), 1);
    measure_lines(text, 0, lines_before, starts_.size());
}

void LineIndex::replaced(std::string_view text, std::size_t at, std::size_t removed, std::size_t inserted) {
    const std::size_t first = line_of(at);
    const std::size_t last = line_of(at + removed);
    const auto after_first = starts_.begin() + static_cast<std::ptrdiff_t>(first) + 1;
    starts_.erase(after_first, after_first + static_cast<std::ptrdiff_t>(last - first));
    for (auto start = starts_.begin() + static_cast<std::ptrdiff_t>(first) + 1; start != starts_.end(); ++start) {
        *start = *start - removed + inserted;
    }
    const std::size_t lines_before = starts_.size();
    size_ = text.size();
    add_starts(text, at, at + inserted, first + 1);
    measure_lines(text, first, last - first + 1, starts_.size() - lines_before + 1);
}

std::size_t LineIndex::line_end(std::size_t line) const {
    return line + 1 < starts_.size() ? starts_[line + 1] - 1 : size_;
}

std::size_t LineIndex::line_of(std::size_t offset) const {
    return static_cast<std::size_t>(std::ranges::upper_bound(starts_, offset) - starts_.begin()) - 1;
}

std::string_view LineIndex::line(std::string_view text, std::size_t line) const {
    return text.substr(starts_[line], line_end(line) - starts_[line]);
}

void LineIndex::add_starts(std::string_view text, std::size_t from, std::size_t to, std::size_t before) {
    const std::size_t count_before = starts_.size();
    for (std::size_t at = from; at < to;) {
        const void* end_of_line = std::memchr(text.data() + at, '\n', to - at);
        if (!end_of_line) break;
        at = static_cast<std::size_t>(static_cast<const char*>(end_of_line) - text.data()) + 1;
        starts_.push_back(at);
    }
    // Nothing to move for appended text, the common case.
    std::rotate(starts_.begin() + static_cast<std::ptrdiff_t>(before),
                starts_.begin() + static_cast<std::ptrdiff_t>(count_before), starts_.end());
}

void LineIndex::measure_lines(std::string_view text, std::size_t first, std::size_t removed, std::size_t count) {
    std::vector<float> widths(count);
    for (std::size_t index = 0; index < count; ++index) widths[index] = measure_(line(text, first + index));
    widths_.replace(first, removed, widths);
}

}  // namespace ui
