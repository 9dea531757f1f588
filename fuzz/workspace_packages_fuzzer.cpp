// `cargo metadata --no-deps` output as the console reads the workspace's package names from it.

#include "console/workspace_packages.h"
#include "fuzz_input.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto names = parse_workspace_package_names(input_text(data, size));
    if (!names) return 0;
    for (const std::string& name : *names) require(is_valid_utf8(name), "a package name is UTF-8");
    return 0;
}
