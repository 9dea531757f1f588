#include "online/release_channels.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "online/catalog_http.h"
#include "platform/text.h"

namespace {

constexpr std::array<std::string_view, 3> kChannels = {"stable", "beta", "nightly"};
constexpr std::size_t kMaxCatalogEntries = 100;
constexpr std::string_view kTargetHeader = "[pkg.rust-std.target.";
constexpr std::string_view kDatedNightly = "/channel-rust-nightly.toml";
constexpr std::string_view kChannelPrefix = "channel-rust-";
constexpr std::string_view kManifestSuffix = ".toml";
constexpr std::size_t kDateLength = 10;

bool is_channel(std::string_view name) { return std::ranges::find(kChannels, name) != kChannels.end(); }

std::string channel_manifest_url(const Endpoints& endpoints, std::string_view channel) {
    return endpoints.release_server + "/dist/channel-rust-" + std::string(channel) + ".toml";
}

// A target name holding a dot is a quoted key in the manifest; rustup knows it without the quotes.
std::optional<std::string_view> header_target(std::string_view header) {
    if (header.size() < kTargetHeader.size() + 2 || !header.starts_with(kTargetHeader)) return std::nullopt;
    std::string_view target = header.substr(kTargetHeader.size(), header.size() - kTargetHeader.size() - 1);
    if (target.size() >= 2 && target.front() == '"' && target.back() == '"') {
        target = target.substr(1, target.size() - 2);
    }
    if (target.empty()) return std::nullopt;
    return target;
}

// "YYYY-MM-DD" by shape only: ten bytes with dashes at 4 and 7.
bool is_date_part(std::string_view part) { return part.size() == kDateLength && part[4] == '-' && part[7] == '-'; }

// The name one manifest-list line gives, if any.
std::optional<std::string> manifest_line_name(std::string_view line) {
    if (!line.ends_with(kManifestSuffix)) return std::nullopt;
    if (const auto nightly = line.find(kDatedNightly); nightly != std::string_view::npos) {
        std::string_view part = line.substr(0, nightly);
        if (const auto slash = part.rfind('/'); slash != std::string_view::npos) part.remove_prefix(slash + 1);
        if (is_date_part(part)) return "nightly-" + std::string(part);
    }
    const auto prefix = line.rfind(kChannelPrefix);
    if (prefix == std::string_view::npos) return std::nullopt;
    const std::size_t start = prefix + kChannelPrefix.size();
    const std::size_t end = line.size() - kManifestSuffix.size();
    if (end <= start) return std::nullopt;
    return std::string(line.substr(start, end - start));
}

// The version of a channel as its manifest states it; empty when the manifest cannot be had.
std::string channel_version(const Endpoints& endpoints, std::string_view channel) {
    const auto manifest = fetch_text(endpoints, channel_manifest_url(endpoints, channel));
    return manifest ? rust_version(*manifest) : std::string();
}

}  // namespace

std::vector<std::string> available_targets(std::string_view channel_manifest) {
    std::vector<std::string> targets;
    std::optional<std::string_view> current;
    bool available = false;
    const auto close_section = [&] {
        if (current && available) targets.emplace_back(*current);
    };
    for (const std::string_view raw_line : split_lines(channel_manifest)) {
        const std::string_view line = trim(raw_line);
        if (line.empty()) continue;
        if (line.starts_with('[') && line.ends_with(']')) {
            close_section();
            current = header_target(line);
            available = false;
        } else if (current && line == "available = true") {
            available = true;
        }
    }
    close_section();
    std::ranges::sort(targets);
    const auto repeated = std::ranges::unique(targets);
    targets.erase(repeated.begin(), repeated.end());
    return targets;
}

std::vector<std::string> catalog_names(std::string_view manifest_list) {
    // std::string compares its bytes as unsigned values.
    std::set<std::string> names(kChannels.begin(), kChannels.end());
    for (const std::string_view line : split_lines(manifest_list)) {
        if (auto name = manifest_line_name(trim(line))) names.insert(std::move(*name));
    }
    std::vector<std::string> newest_first(names.rbegin(), names.rend());
    if (newest_first.size() > kMaxCatalogEntries) newest_first.resize(kMaxCatalogEntries);
    return newest_first;
}

std::string channel_word(std::string_view name) {
    if (is_channel(name)) return std::string(name);
    if (name.starts_with("nightly-")) return "nightly";
    return "release";
}

std::string rust_version(std::string_view channel_manifest) {
    bool in_rust_section = false;
    for (const std::string_view raw_line : split_lines(channel_manifest)) {
        const std::string_view line = trim(raw_line);
        if (line == "[pkg.rust]") {
            in_rust_section = true;
            continue;
        }
        if (!in_rust_section || line.empty()) continue;
        if (line.starts_with('[')) return {};
        const auto equals = line.find('=');
        if (!line.starts_with("version") || equals == std::string_view::npos) continue;
        std::string_view value = trim(line.substr(equals + 1));
        while (value.starts_with('"')) value.remove_prefix(1);
        while (value.ends_with('"')) value.remove_suffix(1);
        return std::string(first_word(value));
    }
    return {};
}

Result<std::vector<std::string>> fetch_channel_targets(const Endpoints& endpoints, const std::string& channel) {
    if (!is_channel(channel)) return std::unexpected(std::string("Invalid Rust channel."));
    const auto manifest = fetch_text(endpoints, channel_manifest_url(endpoints, channel));
    if (!manifest) return std::unexpected(manifest.error());
    return available_targets(*manifest);
}

Result<std::vector<OnlineToolchain>> fetch_online_toolchains(const Endpoints& endpoints) {
    const auto manifest_list = fetch_text(endpoints, endpoints.release_server + "/manifests.txt");
    if (!manifest_list) return std::unexpected(manifest_list.error());
    std::vector<OnlineToolchain> toolchains;
    for (std::string& name : catalog_names(*manifest_list)) {
        std::string channel = channel_word(name);
        std::string version = is_channel(name) ? channel_version(endpoints, name) : name;
        toolchains.push_back({.name = std::move(name), .channel = std::move(channel), .version = std::move(version)});
    }
    return toolchains;
}
