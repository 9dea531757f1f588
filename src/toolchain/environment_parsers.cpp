#include "toolchain/environment_parsers.h"

#include "platform/text.h"

namespace {

template <class Entry, class Parse>
std::vector<Entry> collect_present(std::string_view text, Parse parse) {
    std::vector<Entry> entries;
    for (std::string_view line : split_lines(text)) {
        if (auto entry = parse(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

std::optional<ToolchainEntry> parse_toolchain_line(std::string_view line) {
    const std::string_view trimmed = trim(line);
    if (trimmed.empty()) return std::nullopt;
    return ToolchainEntry{
        .name = std::string(first_word(trimmed)),
        .is_active = contains(trimmed, "(active"),
        .is_default = contains(trimmed, "default"),
    };
}

std::optional<ComponentEntry> parse_component_line(std::string_view line) {
    const std::string_view trimmed = trim(line);
    if (trimmed.empty() || contains(trimmed, "(unavailable)")) return std::nullopt;
    return ComponentEntry{.name = std::string(first_word(trimmed)), .installed = contains(trimmed, "(installed)")};
}

std::vector<std::string> collect_trimmed_lines(std::string_view text) {
    return collect_present<std::string>(text, [](std::string_view line) -> std::optional<std::string> {
        const std::string_view trimmed = trim(line);
        if (trimmed.empty()) return std::nullopt;
        return std::string(trimmed);
    });
}

std::vector<ToolchainEntry> collect_toolchain_entries(std::string_view text) {
    return collect_present<ToolchainEntry>(text, parse_toolchain_line);
}

std::vector<ComponentEntry> collect_component_entries(std::string_view text) {
    return collect_present<ComponentEntry>(text, parse_component_line);
}

std::vector<std::string> collect_cargo_tool_names(std::string_view text) {
    return collect_present<std::string>(text, [](std::string_view line) -> std::optional<std::string> {
        const std::string_view kept = trim_end(line);
        if (kept.empty() || kept.front() == ' ' || kept.front() == '\t') return std::nullopt;
        return std::string(first_word(kept));
    });
}

ShowSummary scan_rustup_show(std::string_view text) {
    constexpr std::string_view kHostPrefix = "Default host:";
    constexpr std::string_view kNamePrefix = "name:";
    ShowSummary summary;
    for (std::string_view line : split_lines(text)) {
        const std::string_view trimmed = trim(line);
        if (trimmed.starts_with(kHostPrefix)) {
            summary.default_host = trim(trimmed.substr(kHostPrefix.size()));
        } else if (trimmed.starts_with(kNamePrefix) && summary.active_toolchain.empty()) {
            summary.active_toolchain = trim(trimmed.substr(kNamePrefix.size()));
        }
    }
    return summary;
}
