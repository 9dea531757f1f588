// What rustup and cargo print, through the parsers of the environment queries.

#include <algorithm>

#include "fuzz_input.h"
#include "platform/text.h"
#include "toolchain/environment_parsers.h"

namespace {

bool is_trimmed_and_filled(std::string_view text) { return !text.empty() && trim(text) == text; }

bool is_one_word(std::string_view text) { return !text.empty() && first_word(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The runners decode a tool's output like this before any parser sees it.
    const std::string output = decode_utf8_lossy(input_text(data, size));

    for (const ToolchainEntry& toolchain : collect_toolchain_entries(output)) {
        require(is_one_word(toolchain.name), "a toolchain name is one word");
    }
    for (const ComponentEntry& component : collect_component_entries(output)) {
        require(is_one_word(component.name), "a component name is one word");
    }
    require(std::ranges::all_of(collect_trimmed_lines(output), is_trimmed_and_filled),
            "collected lines are trimmed and not empty");
    for (const std::string& tool : collect_cargo_tool_names(output)) {
        require(is_one_word(tool), "a tool name is one word");
    }
    const ShowSummary summary = scan_rustup_show(output);
    require(trim(summary.default_host) == summary.default_host, "the host is trimmed");
    require(trim(summary.active_toolchain) == summary.active_toolchain, "the active toolchain is trimmed");
    return 0;
}
