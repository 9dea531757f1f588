#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "ui/line_widths.h"

namespace ui {

// Where each line of a text starts and how wide it is drawn. The text's owner says how it changed:
// output appended to it is read alone, an edit re-reads only the lines it touched and shifts the starts
// after it, another text is read afresh.
class LineIndex {
public:
    using Measure = float (*)(std::string_view line);

    explicit LineIndex(Measure measure);

    // Takes in the text the index last saw with more appended, or with nothing; whether anything was.
    bool appended(std::string_view text);
    // Takes in another text in place of the one the index last saw.
    void reset(std::string_view text);
    // After the bytes [at, at + removed) of the text the index last saw were replaced by the bytes
    // [at, at + inserted) of `text`.
    void replaced(std::string_view text, std::size_t at, std::size_t removed, std::size_t inserted);

    std::size_t line_count() const { return starts_.size(); }
    std::size_t line_start(std::size_t line) const { return starts_[line]; }
    // Where the line's end of line is, or the end of the text.
    std::size_t line_end(std::size_t line) const;
    std::size_t line_of(std::size_t offset) const;
    std::string_view line(std::string_view text, std::size_t line) const;
    float widest() const { return widths_.widest(); }
    // The size of the text as the index last saw it.
    std::size_t text_size() const { return size_; }

private:
    // Adds the starts of the lines after each end of line in text[from, to), before the line `before`.
    void add_starts(std::string_view text, std::size_t from, std::size_t to, std::size_t before);
    // Measures lines [first, first + count) anew where lines [first, first + removed) were measured.
    void measure_lines(std::string_view text, std::size_t first, std::size_t removed, std::size_t count);

    Measure measure_;
    std::vector<std::size_t> starts_{0};
    LineWidths widths_;
    std::size_t size_ = 0;
};

}  // namespace ui
