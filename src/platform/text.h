#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

// Decodes UTF-8, replacing each maximal invalid subsequence with U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// One well-formed UTF-8 character; `length` is 0 where the bytes are ill-formed.
struct Utf8Character {
    char32_t code_point = 0;
    std::size_t length = 0;
};
// The character starting at byte `at` (< the text's size).
Utf8Character utf8_character_at(std::string_view text, std::size_t at);
// The character ending right before byte `end` (> 0).
Utf8Character utf8_character_before(std::string_view text, std::size_t end);

// Captured output as text: decoded as above, then trimmed.
std::string decode_utf8_lossy_trimmed(std::string_view bytes);

// Unicode White_Space.
bool is_white_space(char32_t code_point);

// The text without White_Space at both ends / at its end (UTF-8 in, a view into it out).
std::string_view trim(std::string_view text);
std::string_view trim_end(std::string_view text);

// Lines cut at every "\n", a "\r" right before it removed with it; the text after the
// last "\n" is a line only when it is not empty.
std::vector<std::string_view> split_lines(std::string_view text);

// Maximal runs of characters that are not White_Space.
std::vector<std::string_view> split_words(std::string_view text);
// The first word; empty when there is none.
std::string_view first_word(std::string_view text);

// Views into a temporary string would outlive it: such calls do not compile.
template <class T>
concept TemporaryString = std::same_as<T, std::string>;
template <TemporaryString T>
std::string_view trim(T&&) = delete;
template <TemporaryString T>
std::string_view trim_end(T&&) = delete;
template <TemporaryString T>
std::vector<std::string_view> split_lines(T&&) = delete;
template <TemporaryString T>
std::vector<std::string_view> split_words(T&&) = delete;
template <TemporaryString T>
std::string_view first_word(T&&) = delete;
