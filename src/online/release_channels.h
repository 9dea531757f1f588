#pragma once

// The release server's manifest list and channel manifests, read with plain line scans.

#include <string>
#include <string_view>
#include <vector>

#include "common/endpoints.h"
#include "common/result.h"
#include "online/online_toolchain.h"

// The targets that the channel ("stable", "beta" or "nightly") offers, ascending by bytes.
Result<std::vector<std::string>> fetch_channel_targets(const Endpoints& endpoints, const std::string& channel);

// The toolchain catalog: at most 100 entries, descending by bytes of the name. Only a failed
// manifest list fails it; a channel manifest that cannot be read leaves its version empty.
Result<std::vector<OnlineToolchain>> fetch_online_toolchains(const Endpoints& endpoints);

// The scans behind the fetches, over the documents' text.

// The targets of the available "[pkg.rust-std.target.<triple>]" sections, sorted ascending, no duplicates.
std::vector<std::string> available_targets(std::string_view channel_manifest);

// The names the manifest list gives, with "stable", "beta" and "nightly", descending, at most 100.
std::vector<std::string> catalog_names(std::string_view manifest_list);

// "stable", "beta", "nightly" (also for "nightly-<date>") or "release".
std::string channel_word(std::string_view name);

// The version word of the "[pkg.rust]" section; empty when there is none.
std::string rust_version(std::string_view channel_manifest);
