// The release server's manifests.txt as the catalog lists its toolchains from it.

#include <algorithm>

#include "fuzz_input.h"
#include "online/release_channels.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The catalog's client hands bodies on decoded like this.
    const std::string manifest_list = decode_utf8_lossy(input_text(data, size));

    const std::vector<std::string> names = catalog_names(manifest_list);
    require(names.size() <= 100, "at most a hundred names");
    require(std::ranges::adjacent_find(names, std::ranges::less_equal()) == names.end(),
            "names descend without repeats");
    for (const std::string& name : names) {
        const std::string channel = channel_word(name);
        require(channel == "stable" || channel == "beta" || channel == "nightly" || channel == "release",
                "every name has one of the four channel words");
    }
    return 0;
}
