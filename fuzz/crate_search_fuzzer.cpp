// A crates.io search answer as the catalog reads its crates.

#include <algorithm>

#include "fuzz_input.h"
#include "online/crate_search.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The catalog's client hands bodies on decoded like this.
    const auto crates = parse_crate_search(decode_utf8_lossy(input_text(data, size)));
    if (!crates) return 0;
    require(std::ranges::none_of(*crates, [](const CrateInfo& crate) { return crate.name.empty(); }),
            "every crate has a name");
    return 0;
}
