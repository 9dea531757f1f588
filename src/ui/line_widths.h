#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace ui {

// The drawn width of each line of a text and the widest of them, kept as lines are replaced, so the
// widest is known without measuring every line again.
class LineWidths {
public:
    // Lines [first, first + removed) give way to lines of the given widths.
    void replace(std::size_t first, std::size_t removed, std::span<const float> widths);

    float widest() const { return widest_; }

private:
    void count_widest();

    std::vector<float> widths_;
    float widest_ = 0.0f;
    // Lines as wide as the widest: only when the last of them narrows is every width looked at again.
    std::size_t widest_count_ = 0;
};

}  // namespace ui
