// The text helpers that every tool output and download passes through, against their own promises.

#include <functional>

#include "fuzz_input.h"
#include "platform/text.h"

namespace {

// Where `part` starts inside `whole`, which must hold it.
std::size_t offset_in(std::string_view part, std::string_view whole) {
    const std::less_equal<const char*> at_or_before;
    require(at_or_before(whole.data(), part.data()) &&
                at_or_before(part.data() + part.size(), whole.data() + whole.size()),
            "a view lies inside its text");
    return static_cast<std::size_t>(part.data() - whole.data());
}

void check_decoding(std::string_view bytes) {
    const std::string text = decode_utf8_lossy(bytes);
    require(is_valid_utf8(text), "lossy decoding gives valid UTF-8");
    require(is_valid_utf8(bytes) == (text == bytes), "valid input, and only valid input, decodes unchanged");
    require(decode_utf8_lossy(text) == text, "decoding twice changes nothing");
    require(decode_utf8_lossy_trimmed(bytes) == trim(text), "the trimmed decoding is the decoding trimmed");
}

// Trimming removes white space up to the first and after the last word.
void check_trim_and_words(std::string_view text) {
    const std::vector<std::string_view> words = split_words(text);
    std::size_t end_of_previous = 0;
    for (const std::string_view word : words) {
        require(!word.empty(), "words are not empty");
        const std::size_t start = offset_in(word, text);
        require(start >= end_of_previous, "words come in order without overlapping");
        require(split_words(text.substr(end_of_previous, start - end_of_previous)).empty(),
                "only white space lies between words");
        require(trim(word) == word && split_words(word).size() == 1, "a word holds no white space");
        end_of_previous = start + word.size();
    }
    require(split_words(text.substr(end_of_previous)).empty(), "only white space follows the last word");

    const std::string_view trimmed = trim(text);
    const std::string_view trimmed_end = trim_end(text);
    require(offset_in(trimmed_end, text) == 0, "trim_end keeps the start");
    if (words.empty()) {
        require(trimmed.empty() && trimmed_end.empty(), "white space alone trims to nothing");
        require(first_word(text).empty(), "no first word without words");
        return;
    }
    const std::size_t first = offset_in(words.front(), text);
    const std::size_t last_end = offset_in(words.back(), text) + words.back().size();
    require(offset_in(trimmed, text) == first && trimmed.size() == last_end - first,
            "trim spans the first word to the last");
    require(trimmed_end.size() == last_end, "trim_end ends with the last word");
    require(first_word(text).data() == words.front().data() && first_word(text) == words.front(),
            "first_word is the first of the words");
}

// Lines and their ends give back the text: "\n" or "\r\n" after each but an unterminated last.
void check_lines(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        require(line.find('\n') == std::string_view::npos, "a line holds no line feed");
        require(line.empty() || offset_in(line, text) == at, "each line starts after the previous line's end");
        at += line.size();
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("\r\n")) {
            at += 2;
        } else if (rest.starts_with('\n')) {
            require(!line.ends_with('\r'), "a carriage return before the line feed goes with it");
            at += 1;
        } else {
            require(rest.empty() && !line.empty() && i + 1 == lines.size(),
                    "only a last line that is not empty goes without a line end");
        }
    }
    require(at == text.size(), "the lines cover the whole text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = input_text(data, size);
    check_decoding(bytes);
    check_trim_and_words(bytes);
    check_lines(bytes);
    return 0;
}
