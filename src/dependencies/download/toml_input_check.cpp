#include "dependencies/download/toml_input_check.h"

#include <algorithm>
#include <vector>

namespace {

bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

bool is_blank_or_line_end(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What toml++ takes for the end of an unquoted value, in ASCII.
bool ends_bare_value(char c) {
    return is_blank_or_line_end(c) || c == '\v' || c == '\f' || c == ']' || c == '}' || c == ',' || c == '#';
}

// What the unquoted text being read is: which of its dots separate key segments.
enum class Part { TableName, Key, Value };

struct Level {
    char bracket;
    std::size_t depth;  // of its elements or keys
};

class Scan {
public:
    explicit Scan(std::string_view text) : text_(text) {}

    std::optional<std::string> run() {
        // toml++ skips a byte order mark.
        if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                statement_start_ = open_.empty();
                move_to(at_ + 1);
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++at_;
            } else if (c == '#') {
                move_to(std::min(text_.find('\n', at_), text_.size()));
            } else if (!is_ascii(c)) {
                return problem("non-ASCII character outside a string or comment", at_);
            } else {
                if (statement_start_) start_statement(c);
                if (auto found = c == '"' || c == '\'' ? string()
                                 : starts_bare_value(c)  ? bare_value()
                                                         : structure(c)) {
                    return found;
                }
            }
        }
        return std::nullopt;
    }

private:
    void start_statement(char c) {
        statement_start_ = false;
        part_ = c == '[' ? Part::TableName : Part::Key;
        depth_ = c == '[' ? 0 : table_depth_;
    }

    // At an opening quote; ends just past the string, or before the line end that cuts a one-line string.
    std::optional<std::string> string() {
        const char quote = text_[at_];
        const bool multi_line = text_.substr(at_, 3) == std::string(3, quote);
        std::size_t i = at_ + (multi_line ? 3 : 1);
        while (i < text_.size()) {
            const char c = text_[i];
            if (quote == '"' && c == '\\') {
                std::size_t next = i + 1;
                if (multi_line) {
                    while (next < text_.size() && is_blank_or_line_end(text_[next])) ++next;
                    if (next < text_.size() && !is_ascii(text_[next])) {
                        move_to(next);
                        return problem("non-ASCII character after a backslash in a multi-line string", next);
                    }
                }
                // An escape is two characters; after a line-ending backslash the string goes on.
                i = next == i + 1 ? i + 2 : next;
            } else if (c == quote) {
                if (!multi_line) {
                    ++i;
                    break;
                }
                // Up to two quotes right before the closing three belong to the string.
                const std::size_t run = std::min(text_.find_first_not_of(quote, i), text_.size()) - i;
                i += run;
                if (run >= 3) break;
            } else if (c == '\n' && !multi_line) {
                break;
            } else {
                ++i;
            }
        }
        move_to(std::min(i, text_.size()));
        return std::nullopt;
    }

    bool starts_bare_value(char c) const { return part_ == Part::Value && c != '[' && c != '{' && !ends_bare_value(c); }

    // A number, date, boolean or anything else unquoted where a value goes. toml++ looks for its end
    // without regard to quotes, up to 127 characters ahead, and on past a space that a digit follows (the
    // time of a date-time), so all of that is tested for whitespace.
    std::optional<std::string> bare_value() {
        const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (!is_ascii(c)) return problem("non-ASCII character outside a string or comment", at_);
            const bool time_follows = c == ' ' && at_ + 1 < text_.size() && is_digit(text_[at_ + 1]);
            if (ends_bare_value(c) && !time_follows) break;
        }
        return std::nullopt;
    }

    // Follows the nesting through one character that is neither blank nor quote nor part of a bare value.
    std::optional<std::string> structure(char c) {
        switch (c) {
            case '[':
            case '{':
                if (part_ == Part::TableName) {
                    ++depth_;
                } else {
                    open_.push_back({c, ++depth_});
                    part_ = c == '{' ? Part::Key : Part::Value;
                }
                break;
            case ']':
            case '}':
                if (part_ == Part::TableName) {
                    table_depth_ = depth_;
                    part_ = Part::Value;
                } else if (!open_.empty()) {
                    depth_ = open_.back().depth - 1;
                    open_.pop_back();
                    part_ = Part::Value;
                }
                break;
            case ',':
                if (!open_.empty()) {
                    depth_ = open_.back().depth;
                    part_ = open_.back().bracket == '{' ? Part::Key : Part::Value;
                }
                break;
            case '=':
                if (part_ == Part::Key) {
                    ++depth_;
                    part_ = Part::Value;
                }
                break;
            case '.':
                if (part_ != Part::Value) ++depth_;
                break;
            default:
                break;
        }
        if (depth_ > kMaxTomlNesting) {
            return problem("nesting deeper than " + std::to_string(kMaxTomlNesting) + " levels", at_);
        }
        ++at_;
        return std::nullopt;
    }

    void move_to(std::size_t to) {
        for (; at_ < to; ++at_) {
            if (text_[at_] == '\n') {
                ++line_;
                line_start_ = at_ + 1;
            }
        }
    }

    // The column counts characters, as the reader's own messages do.
    std::string problem(std::string_view what, std::size_t at) const {
        const auto column = 1 + std::count_if(text_.begin() + line_start_, text_.begin() + at,
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        return std::string(what) + " at line " + std::to_string(line_) + ", column " + std::to_string(column);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t line_start_ = 0;
    std::vector<Level> open_;
    std::size_t table_depth_ = 0;
    std::size_t depth_ = 0;
    Part part_ = Part::Key;
    bool statement_start_ = true;
};

}  // namespace

std::optional<std::string> toml_input_problem(std::string_view text) { return Scan(text).run(); }
