#include "platform/line_reader.h"

#include <algorithm>
#include <utility>

#include "platform/output_encoding.h"
#include "platform/text.h"

namespace {

// Drops the "\r" of every "\r\n" in a text of whole lines.
void remove_carriage_returns(std::string& lines) {
    if (lines.find('\r') == std::string::npos) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') continue;
        lines[kept++] = lines[i];
    }
    lines.resize(kept);
}

// Lines as text: each line that is not UTF-8 decoded on its own, so the valid ones around it stay as
// they are, and without its line end, so no decoding can take that into a character.
std::string as_text(std::string lines) {
    if (is_valid_utf8(lines)) return lines;
    std::string text;
    text.reserve(lines.size());
    for (std::string_view rest = lines; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        text += text_from_output(rest.substr(0, end));
        if (end == rest.size()) break;
        text += '\n';
        rest.remove_prefix(end + 1);
    }
    return text;
}

}  // namespace

LineReader::LineReader(PipeReader pipe) : pipe_(std::move(pipe)) { buffer_.reserve(kBufferSize); }

Result<void> LineReader::read_more() {
    // What was handed out goes first, so the buffer holds at most one unfinished line and a read.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kBufferSize);
    const auto count = pipe_.read(buffer_.data() + kept, kBufferSize);
    buffer_.resize(kept + (count ? *count : 0));
    if (!count) return std::unexpected(count.error());
    at_end_ = *count == 0;
    return {};
}

Result<std::optional<std::size_t>> LineReader::fill_to_line_end() {
    while (true) {
        const std::size_t end = buffer_.find('\n', scanned_);
        if (end != std::string::npos) {
            scanned_ = end;
            return end;
        }
        scanned_ = buffer_.size();
        if (at_end_) return std::nullopt;
        if (auto read = read_more(); !read) {
            buffer_.clear();
            start_ = scanned_ = 0;
            return std::unexpected(read.error());
        }
    }
}

Result<std::optional<std::string>> LineReader::next_line() {
    const auto end = fill_to_line_end();
    if (!end) return std::unexpected(end.error());
    std::string line;
    if (*end) {
        line.assign(buffer_, start_, **end - start_);
        start_ = scanned_ = **end + 1;
        if (line.ends_with('\r')) line.pop_back();
    } else {
        if (start_ == buffer_.size()) return std::nullopt;
        line.assign(buffer_, start_);
        start_ = scanned_ = buffer_.size();
    }
    return as_text(std::move(line));
}

Result<std::optional<std::string>> LineReader::next_lines() {
    const auto end = fill_to_line_end();
    if (!end) return std::unexpected(end.error());
    std::string lines;
    bool unended = false;
    if (*end) {
        // Everything up to the last line end read so far.
        const std::size_t last = buffer_.rfind('\n');
        lines.assign(buffer_, start_, last + 1 - start_);
        start_ = scanned_ = last + 1;
    } else {
        if (start_ == buffer_.size()) return std::nullopt;
        lines.assign(buffer_, start_);
        start_ = scanned_ = buffer_.size();
        unended = true;
    }
    remove_carriage_returns(lines);
    if (unended) lines += '\n';
    return as_text(std::move(lines));
}

void LineReader::discard_rest() {
    while (!at_end_) {
        buffer_.clear();
        start_ = scanned_ = 0;
        if (!read_more()) break;
    }
    buffer_.clear();
    start_ = scanned_ = 0;
}
