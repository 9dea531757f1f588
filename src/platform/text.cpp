#include "platform/text.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool in_range(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Length of the well-formed sequence starting at `start`, or, when it is
// ill-formed, the negated length of its maximal invalid prefix (at least 1).
long sequence_length(std::string_view bytes, std::size_t start) {
    const auto lead = static_cast<unsigned char>(bytes[start]);
    if (lead < 0x80) return 1;
    long width = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (in_range(lead, 0xC2, 0xDF)) {
        width = 2;
    } else if (in_range(lead, 0xE0, 0xEF)) {
        width = 3;
        if (lead == 0xE0) second_low = 0xA0;
        if (lead == 0xED) second_high = 0x9F;
    } else if (in_range(lead, 0xF0, 0xF4)) {
        width = 4;
        if (lead == 0xF0) second_low = 0x90;
        if (lead == 0xF4) second_high = 0x8F;
    } else {
        return -1;
    }
    for (long offset = 1; offset < width; ++offset) {
        const std::size_t at = start + static_cast<std::size_t>(offset);
        if (at >= bytes.size()) return -offset;
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const bool ok = offset == 1 ? in_range(byte, second_low, second_high) : in_range(byte, 0x80, 0xBF);
        if (!ok) return -offset;
    }
    return width;
}

// The code point of a well-formed sequence of `length` bytes at `start`.
char32_t code_point_at(std::string_view text, std::size_t start, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[start]);
    if (length == 1) return lead;
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[start + i]) & 0x3F);
    return value;
}

// The length of a White_Space character, else 0.
std::size_t white_space_length(Utf8Character c) { return c.length > 0 && is_white_space(c.code_point) ? c.length : 0; }

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const long length = sequence_length(bytes, at);
        if (length > 0) {
            text.append(bytes.substr(at, static_cast<std::size_t>(length)));
            at += static_cast<std::size_t>(length);
        } else {
            text.append(kReplacement);
            at += static_cast<std::size_t>(-length);
        }
    }
    return text;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        // Eight bytes at a time while they are all ASCII, as most tool output is.
        std::uint64_t word = 0;
        if (at + sizeof word <= bytes.size()) {
            std::memcpy(&word, bytes.data() + at, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                at += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const long length = sequence_length(bytes, at);
        if (length <= 0) return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

Utf8Character utf8_character_at(std::string_view text, std::size_t at) {
    const long length = sequence_length(text, at);
    if (length <= 0) return {};
    const auto size = static_cast<std::size_t>(length);
    return {code_point_at(text, at, size), size};
}

Utf8Character utf8_character_before(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const Utf8Character c = utf8_character_at(text, start);
    return start + c.length == end ? c : Utf8Character{};
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_end(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t length = white_space_length(utf8_character_before(text, end));
        if (length == 0) break;
        end -= length;
    }
    return text.substr(0, end);
}

std::string_view trim(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t length = white_space_length(utf8_character_at(text, start));
        if (length == 0) break;
        start += length;
    }
    return trim_end(text.substr(start));
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    std::size_t word_start = std::string_view::npos;
    while (at < text.size()) {
        const std::size_t space = white_space_length(utf8_character_at(text, at));
        if (space > 0) {
            if (word_start != std::string_view::npos) words.push_back(text.substr(word_start, at - word_start));
            word_start = std::string_view::npos;
            at += space;
            continue;
        }
        if (word_start == std::string_view::npos) word_start = at;
        const long length = sequence_length(text, at);
        at += static_cast<std::size_t>(length > 0 ? length : -length);
    }
    if (word_start != std::string_view::npos) words.push_back(text.substr(word_start));
    return words;
}

std::string_view first_word(std::string_view text) {
    const auto words = split_words(text);
    return words.empty() ? std::string_view() : words.front();
}

std::string decode_utf8_lossy_trimmed(std::string_view bytes) {
    const std::string text = decode_utf8_lossy(bytes);
    return std::string(trim(text));
}
