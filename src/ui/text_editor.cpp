/*
 * Keeps the caret, anchor, undo and redo history of a UTF-8 text that its owner stores and passes
 * in on every call. Helpers step over characters, classify them as line end, space, punctuation or
 * word, and use those classes to find word edges. Motions only move the caret and anchor. Every
 * change goes through edit, which records an Edit, and then through apply, which changes the
 * string and tells the LineIndex. The string passed in must be the same one each time, because the
 * stored offsets and the undo steps refer to its bytes.
 */
#include "ui/text_editor.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace ui {
namespace {

// Enough for a long session of typing, without keeping every cut of a long log.
constexpr std::size_t kUndoSteps = 1000;

// Marks the bytes that continue a multi-byte UTF-8 sequence, those of the form 10xxxxxx.
bool continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::size_t next_boundary(std::string_view text, std::size_t at) {
    // Where the decoder reports a length of 0, the step is still one byte, so a loop always moves
    // on.
    return at + std::max<std::size_t>(1, utf8_character_at(text, at).length);
}

std::size_t previous_boundary(std::string_view text, std::size_t at) {
    return at - std::max<std::size_t>(1, utf8_character_before(text, at).length);
}

// The start of the well-formed character that `at` falls inside, else `at` itself.
std::size_t boundary_at_or_before(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    // Offset 0, the text's end and any byte that does not continue a sequence are already
    // boundaries.
    if (at == 0 || at == text.size() || !continuation_byte(text[at])) return at;
    std::size_t start = at - 1;
    while (start > 0 && continuation_byte(text[start]) && at - start < 3) --start;
    // A two-byte character at 0 and at = 1 gives start 0 and length 2, and 0 + 2 > 1 returns 0. A
    // stray continuation byte that no lead byte before it covers stays a character of its own, and
    // at is returned.
    return start + utf8_character_at(text, start).length > at ? start : at;
}

enum class Kind { LineEnd, Space, Punctuation, Word };

Kind kind_of(Utf8Character c) {
    // Where no character is decoded, the position counts as part of a word.
    if (c.length == 0) return Kind::Word;
    if (c.code_point == '\n') return Kind::LineEnd;
    if (is_white_space(c.code_point)) return Kind::Space;
    const char32_t p = c.code_point;
    const bool ascii_word = (p >= '0' && p <= '9') || (p >= 'A' && p <= 'Z') || (p >= 'a' && p <= 'z') || p == '_';
    // Every non-ASCII character counts as a word character, so accented letters and other scripts
    // join the words around them.
    return p < 0x80 && !ascii_word ? Kind::Punctuation : Kind::Word;
}

Kind kind_at(std::string_view text, std::size_t at) { return kind_of(utf8_character_at(text, at)); }

Kind kind_before(std::string_view text, std::size_t at) { return kind_of(utf8_character_before(text, at)); }

bool blank(Kind kind) { return kind == Kind::Space || kind == Kind::LineEnd; }

// Past the blanks, then past the run of one kind after them.
std::size_t word_right(std::string_view text, std::size_t at) {
    while (at < text.size() && blank(kind_at(text, at))) at = next_boundary(text, at);
    // Only blanks remained, so the caret goes to the text's end.
    if (at == text.size()) return at;
    const Kind kind = kind_at(text, at);
    while (at < text.size() && kind_at(text, at) == kind) at = next_boundary(text, at);
    return at;
}

std::size_t word_left(std::string_view text, std::size_t at) {
    while (at > 0 && blank(kind_before(text, at))) at = previous_boundary(text, at);
    // Only blanks lay before the caret, so it stops at the text's start.
    if (at == 0) return at;
    const Kind kind = kind_before(text, at);
    while (at > 0 && kind_before(text, at) == kind) at = previous_boundary(text, at);
    return at;
}

std::size_t characters_between(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    // Counts characters and not bytes, so the remembered column stays right across multi-byte
    // characters.
    for (; from < to; from = next_boundary(text, from)) ++count;
    return count;
}

// `column` characters after `from`, but not past `limit`.
std::size_t after_characters(std::string_view text, std::size_t from, std::size_t limit, std::size_t column) {
    // Stops at the line's end when the target line is shorter than the column.
    for (; column > 0 && from < limit; --column) from = next_boundary(text, from);
    return from;
}

}  // namespace

bool TextEditor::appended(std::string_view text) {
    // The text the index holds is longer than the new one, so it cannot be an extension.
    if (text.size() < lines_.text_size()) {
        reset(text);
        return true;
    }
    // Whether the text counts as appended is decided by the line index; when it says no, this
    // returns false and leaves the caret, the selection and the history as they were.
    if (!lines_.appended(text)) return false;
    // Each recorded Edit holds offsets and removed bytes of the old text, so the history is
    // dropped once text arrives from outside.
    undo_.clear();
    redo_.clear();
    return true;
}

void TextEditor::reset(std::string_view text) {
    lines_.reset(text);
    undo_.clear();
    redo_.clear();
    // Caret and anchor may now point past the end or into a character, so both are moved to a
    // boundary.
    caret_ = boundary_at_or_before(text, caret_);
    anchor_ = boundary_at_or_before(text, anchor_);
    column_.reset();
}

TextRange TextEditor::selection() const { return {std::min(caret_, anchor_), std::max(caret_, anchor_)}; }

std::string_view TextEditor::selected(std::string_view text) const {
    const TextRange range = selection();
    return text.substr(range.begin, range.end - range.begin);
}

void TextEditor::move(std::string_view text, Motion motion, bool extend) {
    const TextRange range = selection();
    // A character move without extend, made while text is selected, lands on the selection's left
    // or right edge instead of stepping one character from the caret; word and line moves never do
    // this.
    const bool collapse = !extend && !range.empty();
    std::size_t to = caret_;
    switch (motion) {
        case Motion::CharacterLeft:
            to = collapse ? range.begin : caret_ > 0 ? previous_boundary(text, caret_) : 0;
            break;
        case Motion::CharacterRight:
            to = collapse ? range.end : caret_ < text.size() ? next_boundary(text, caret_) : caret_;
            break;
        case Motion::WordLeft: to = word_left(text, caret_); break;
        case Motion::WordRight: to = word_right(text, caret_); break;
        case Motion::LineStart: to = lines_.line_start(lines_.line_of(caret_)); break;
        case Motion::LineEnd: to = lines_.line_end(lines_.line_of(caret_)); break;
        case Motion::TextStart: to = 0; break;
        case Motion::TextEnd: to = text.size(); break;
    }
    // Any move other than a vertical one forgets the remembered column.
    column_.reset();
    set_caret(to, extend);
}

void TextEditor::move_lines(std::string_view text, long lines, bool extend) {
    const std::size_t line = lines_.line_of(caret_);
    // Only the first of several vertical moves in a row measures the column, so the caret keeps
    // aiming at it after it passes a shorter line.
    if (!column_) column_ = characters_between(text, lines_.line_start(line), caret_);
    const long target = static_cast<long>(line) + lines;
    if (target < 0) {
        set_caret(0, extend);
    } else if (static_cast<std::size_t>(target) >= lines_.line_count()) {
        set_caret(text.size(), extend);
    } else {
        const auto index = static_cast<std::size_t>(target);
        set_caret(after_characters(text, lines_.line_start(index), lines_.line_end(index), *column_), extend);
    }
}

void TextEditor::place(std::string_view text, std::size_t at, bool extend) {
    column_.reset();
    set_caret(boundary_at_or_before(text, at), extend);
}

void TextEditor::select_all(std::string_view text) {
    column_.reset();
    anchor_ = 0;
    caret_ = text.size();
}

void TextEditor::select_word(std::string_view text, std::size_t at) {
    place(text, at, false);
    const bool on_character = caret_ < text.size() && kind_at(text, caret_) != Kind::LineEnd;
    // A click at the very start of the text, on no character, selects nothing.
    if (!on_character && caret_ == 0) return;
    // On a line end or at the text's end, the character just before the caret decides the run, so
    // a click after "ab" on its line selects "ab".
    const Kind kind = on_character ? kind_at(text, caret_) : kind_before(text, caret_);
    // A click on an empty line selects nothing and leaves the caret where place put it.
    if (kind == Kind::LineEnd) return;
    std::size_t begin = caret_;
    while (begin > 0 && kind_before(text, begin) == kind) begin = previous_boundary(text, begin);
    std::size_t end = caret_;
    while (end < text.size() && kind_at(text, end) == kind) end = next_boundary(text, end);
    anchor_ = begin;
    caret_ = end;
}

void TextEditor::insert(std::string& text, std::string_view inserted) {
    const TextRange range = selection();
    // Inserting nothing over an empty selection would only leave an empty step in the undo
    // history.
    if (range.empty() && inserted.empty()) return;
    edit(text, range, inserted);
}

void TextEditor::erase(std::string& text, Deletion deletion) {
    TextRange range = selection();
    if (range.empty()) {
        switch (deletion) {
            case Deletion::CharacterBefore:
                range.begin = caret_ > 0 ? previous_boundary(text, caret_) : 0;
                break;
            case Deletion::CharacterAfter:
                range.end = caret_ < text.size() ? next_boundary(text, caret_) : caret_;
                break;
            case Deletion::WordBefore: range.begin = word_left(text, caret_); break;
            case Deletion::WordAfter: range.end = word_right(text, caret_); break;
        }
        // A Backspace at offset 0 or a Delete at the end leaves the range empty, and nothing is
        // recorded.
        if (range.empty()) return;
    }
    edit(text, range, {});
}

std::string TextEditor::cut(std::string& text) {
    std::string taken(selected(text));
    // Uses the range from before the edit, because edit moves the caret and anchor to the range's
    // start.
    if (!taken.empty()) edit(text, selection(), {});
    return taken;
}

void TextEditor::undo(std::string& text) {
    if (undo_.empty()) return;
    Edit last = std::move(undo_.back());
    undo_.pop_back();
    // Reverses the edit: the inserted bytes at the same offset are swapped back for the removed
    // ones. This holds only while the text is as the edit left it.
    apply(text, last.at, last.inserted.size(), last.removed);
    caret_ = last.caret_before;
    anchor_ = last.anchor_before;
    redo_.push_back(std::move(last));
}

void TextEditor::redo(std::string& text) {
    if (redo_.empty()) return;
    Edit next = std::move(redo_.back());
    redo_.pop_back();
    apply(text, next.at, next.removed.size(), next.inserted);
    // Redo does not bring back the old selection; it leaves the caret collapsed after the inserted
    // text, as edit did.
    caret_ = anchor_ = next.at + next.inserted.size();
    undo_.push_back(std::move(next));
}

void TextEditor::set_caret(std::size_t at, bool extend) {
    caret_ = at;
    if (!extend) anchor_ = at;
}

void TextEditor::edit(std::string& text, TextRange range, std::string_view inserted) {
    // Caret and anchor are saved before the change so that undo can bring back the selection the
    // edit replaced.
    Edit made{.at = range.begin,
              .removed = std::string(text.substr(range.begin, range.end - range.begin)),
              .inserted = std::string(inserted),
              .caret_before = caret_,
              .anchor_before = anchor_};
    apply(text, range.begin, range.end - range.begin, made.inserted);
    // The caret comes to rest after the inserted text: replacing bytes 2 to 5 with "xy" puts it at
    // 4.
    caret_ = anchor_ = range.begin + inserted.size();
    // A new edit makes the undone steps unreachable.
    redo_.clear();
    undo_.push_back(std::move(made));
    // Drops the oldest step once there are more than kUndoSteps, so at most 1000 remain.
    if (undo_.size() > kUndoSteps) undo_.pop_front();
}

void TextEditor::apply(std::string& text, std::size_t at, std::size_t removed, std::string_view inserted) {
    column_.reset();
    text.replace(at, removed, inserted);
    // The line index is told about every change, so line starts and ends stay in step with the
    // string.
    lines_.replaced(text, at, removed, inserted.size());
}

}  // namespace ui
