// A project's Cargo.lock as the downloader reads it: UTF-8 first, then the package list.

#include "dependencies/download/cargo_lock.h"
#include "fuzz_input.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = input_text(data, size);
    // read_cargo_lock refuses other bytes before they reach the reader.
    if (!is_valid_utf8(text)) return -1;
    const auto entries = parse_cargo_lock(text);
    if (!entries) return 0;
    for (const LockEntry& entry : *entries) {
        require(is_valid_utf8(entry.package.name) && is_valid_utf8(entry.package.version) &&
                    is_valid_utf8(entry.package.checksum) && is_valid_utf8(entry.source.value_or("")),
                "the values read from the lock file are UTF-8");
    }
    return 0;
}
