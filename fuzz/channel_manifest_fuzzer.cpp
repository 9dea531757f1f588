// A channel manifest from the release server as the catalog scans it: its targets and its version.

#include <algorithm>

#include "fuzz_input.h"
#include "online/release_channels.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The catalog's client hands bodies on decoded like this.
    const std::string manifest = decode_utf8_lossy(input_text(data, size));

    const std::vector<std::string> targets = available_targets(manifest);
    require(std::ranges::adjacent_find(targets, std::ranges::greater_equal()) == targets.end(),
            "targets ascend without repeats");
    require(std::ranges::none_of(targets, &std::string::empty), "no target is empty");

    const std::string version = rust_version(manifest);
    require(version.empty() || first_word(version) == version, "the version is one word");
    return 0;
}
