#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/endpoints.h"
#include "common/result.h"
#include "online/crate_info.h"

// The first page of crates.io's search for the trimmed text, by downloads; a blank text gives
// the empty list without a request.
Result<std::vector<CrateInfo>> search_crates(const Endpoints& endpoints, std::string_view query);

// The crates of a search answer's "crates" array; elements without a usable name are left out.
Result<std::vector<CrateInfo>> parse_crate_search(std::string_view body);
