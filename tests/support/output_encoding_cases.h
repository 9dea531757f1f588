#pragma once

// Lines a program may write that are not UTF-8, with the text they are shown as, and one that is UTF-8.

#include <string>

struct OutputEncodingCase {
    std::string bytes;
    std::string shown;
};

#ifdef _WIN32
// Read in the OEM code page, as native programs write to a pipe: 437 under wine, as on US Windows; these
// bytes mean the same letters in 850, Western Europe's.
inline const OutputEncodingCase kOutputEncodingCases[] = {
    {"caf\x82.rs", "café.rs"},
    {"Gr\x94\xE1" "e \x9C" "5", "Größe £5"},
    {"pr\x81" "fung", "prüfung"},
    {"試験 ✓ проверка", "試験 ✓ проверка"},
};
#else
// Each invalid sequence as U+FFFD.
inline const OutputEncodingCase kOutputEncodingCases[] = {
    {"caf\xE9.rs", "caf\xEF\xBF\xBD.rs"},
    {"\xFF\xFE bad", "\xEF\xBF\xBD\xEF\xBF\xBD bad"},
    {"cut short \xE2\x82", "cut short \xEF\xBF\xBD"},
    {"試験 ✓ проверка", "試験 ✓ проверка"},
};
#endif
