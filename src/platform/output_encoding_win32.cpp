#include "platform/output_encoding.h"

#include <windows.h>

#include <climits>

#include "platform/text.h"
#include "platform/utf16.h"

std::string text_from_output(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    // The conversion counts in int, and a text longer than that is no console program's line:
    // such a text, like one the conversion refuses, keeps what UTF-8 it holds.
    const int size = bytes.size() <= INT_MAX ? static_cast<int>(bytes.size()) : 0;
    const int length = size > 0 ? MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), size, nullptr, 0) : 0;
    if (length <= 0) return decode_utf8_lossy(bytes);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), size, wide.data(), length);
    return to_utf8(wide);
}
