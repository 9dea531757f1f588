/*
 * Searches crates.io and turns its JSON answer into a list of CrateInfo. A malformed answer, or
 * one without a "crates" array, is an error. Within the array, elements that are not objects or
 * have no non-empty string name are skipped. Missing or mistyped members become empty text or a
 * download count of 0.
 */
#include "online/crate_search.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "common/library_error_text.h"
#include "online/catalog_http.h"
#include "platform/text.h"

namespace {

using Json = nlohmann::json;

// The version members, in the order they are tried.
constexpr std::array<const char*, 3> kVersionMembers = {"newest_version", "max_stable_version", "max_version"};

// A null pointer means the member is absent. A member that holds JSON null is still returned.
const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string string_member(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The first version member that is a string decides, even an empty one.
std::string crate_version(const Json& object) {
    for (const char* key : kVersionMembers) {
        // For example, if "newest_version" is a number and "max_stable_version" is "1.2.0", the
        // result is "1.2.0".
        if (const Json* value = member(object, key); value && value->is_string()) return value->get<std::string>();
    }
    return {};
}

// The reader keeps non-negative integers that fit 64 bits as unsigned; everything else is not a count.
std::uint64_t crate_downloads(const Json& object) {
    const Json* value = member(object, "downloads");
    // A negative or fractional count, or a count given as text, reads as 0.
    return value && value->is_number_unsigned() ? value->get<std::uint64_t>() : 0;
}

}  // namespace

Result<std::vector<CrateInfo>> parse_crate_search(std::string_view body) {
    Json answer;
    try {
        // Parse errors are caught and returned as error text, so a bad response never throws out
        // of this function.
        answer = Json::parse(body.begin(), body.end());
    } catch (const Json::exception& error) {
        return std::unexpected("Invalid crates.io JSON: " + library_error_text(error));
    }
    // A top-level value that is not an object counts as having no crates array.
    const Json* crates = answer.is_object() ? member(answer, "crates") : nullptr;
    if (!crates || !crates->is_array()) {
        return std::unexpected(std::string("Invalid crates.io response: missing crates array."));
    }
    std::vector<CrateInfo> results;
    for (const Json& element : *crates) {
        if (!element.is_object()) continue;
        std::string name = string_member(element, "name");
        // A row needs a name, so a nameless element is dropped while the other elements are kept.
        if (name.empty()) continue;
        results.push_back({
            .name = std::move(name),
            .version = crate_version(element),
            .description = string_member(element, "description"),
            .repository = string_member(element, "repository"),
            .documentation = string_member(element, "documentation"),
            .downloads = crate_downloads(element),
        });
    }
    return results;
}

Result<std::vector<CrateInfo>> search_crates(const Endpoints& endpoints, std::string_view query) {
    const std::string_view text = trim(query);
    // A blank query returns an empty list without sending any request.
    if (text.empty()) return std::vector<CrateInfo>{};
    // The request asks for up to 50 crates per page, sorted by download count.
    const auto body = fetch_text(endpoints, endpoints.registry_api + "/api/v1/crates",
                                 {{"q", std::string(text)}, {"per_page", "50"}, {"sort", "downloads"}});
    if (!body) return std::unexpected(body.error());
    return parse_crate_search(*body);
}
