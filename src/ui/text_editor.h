#pragma once

// Editing a UTF-8 text by caret and selection, without a GUI. Positions are byte offsets on character
// boundaries; a byte that starts no well-formed character counts as a character of its own, so any text
// is kept byte for byte except where the user edits it.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "ui/line_index.h"

namespace ui {

enum class Motion { CharacterLeft, CharacterRight, WordLeft, WordRight, LineStart, LineEnd, TextStart, TextEnd };
enum class Deletion { CharacterBefore, CharacterAfter, WordBefore, WordAfter };

struct TextRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool empty() const { return begin == end; }
};

class TextEditor {
public:
    explicit TextEditor(LineIndex::Measure measure) : lines_(measure) {}

    // Take in a change of the text made elsewhere, as its owner knows it; undo then reaches back no further.
    // Text appended joins it with caret and selection where they were; whether any was. A text shorter
    // than the one seen cannot have been appended to and is taken as another text.
    bool appended(std::string_view text);
    // Another text: caret and selection are put back inside it.
    void reset(std::string_view text);

    const LineIndex& lines() const { return lines_; }
    std::size_t caret() const { return caret_; }
    TextRange selection() const;
    std::string_view selected(std::string_view text) const;

    // With `extend` the selection grows or shrinks to the new caret, else it is given up.
    void move(std::string_view text, Motion motion, bool extend);
    // Keeps the column the vertical moves started from; beyond the first or last line it goes to the
    // start or end of the text.
    void move_lines(std::string_view text, long lines, bool extend);
    // The caret at the boundary at or before `at`, as a click puts it.
    void place(std::string_view text, std::size_t at, bool extend);
    void select_all(std::string_view text);
    // The run of word characters, punctuation or white space around `at`.
    void select_word(std::string_view text, std::size_t at);

    // Typing, Enter and paste: `inserted` takes the place of the selection.
    void insert(std::string& text, std::string_view inserted);
    // Deletes the selection, else the character or word before or after the caret.
    void erase(std::string& text, Deletion deletion);
    // The selection, taken out of the text.
    std::string cut(std::string& text);
    void undo(std::string& text);
    void redo(std::string& text);

private:
    struct Edit {
        std::size_t at = 0;
        std::string removed;
        std::string inserted;
        std::size_t caret_before = 0;
        std::size_t anchor_before = 0;
    };

    void set_caret(std::size_t at, bool extend);
    // Records the edit for undo, then makes it.
    void edit(std::string& text, TextRange range, std::string_view inserted);
    void apply(std::string& text, std::size_t at, std::size_t removed, std::string_view inserted);

    LineIndex lines_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    // In characters, while the caret moves from line to line.
    std::optional<std::size_t> column_;
    std::deque<Edit> undo_;
    std::deque<Edit> redo_;
};

}  // namespace ui
