/*
 * Tests how a crates.io search answer is read into CrateInfo values and how the search request is
 * made. Parsing needs a top-level object with a crates array. It keeps each element whose name is
 * a non-empty string, and missing or mistyped optional members read as empty or zero.
 * search_crates trims the text, makes no request when it is blank, and reports HTTP and JSON
 * failures as error text.
 */
#include "online/crate_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "online/catalog_server.h"

namespace {

// One page of a crates.io search answer, trimmed to two crates.
constexpr std::string_view kSearchAnswer = R"({
  "crates": [
    {"id": "serde_json", "name": "serde_json", "description": "A JSON serialization file format",
     "downloads": 412345678, "recent_downloads": 61234567, "newest_version": "1.0.114",
     "max_stable_version": "1.0.114", "max_version": "1.0.114",
     "repository": "https://github.com/serde-rs/json", "documentation": "https://docs.rs/serde_json",
     "homepage": null, "exact_match": false, "keywords": ["json", "serde"]},
    {"id": "json", "name": "json", "description": null, "downloads": 9876543,
     "newest_version": "0.12.4", "max_stable_version": "0.12.4", "max_version": "0.12.4",
     "repository": null, "documentation": null}
  ],
  "meta": {"total": 5213, "next_page": "?q=json&per_page=50&sort=downloads&page=2", "prev_page": null}
})";

// The crates of an answer whose "crates" array holds exactly `element`.
std::vector<CrateInfo> parse_one(const std::string& element) {
    // Wraps the element in a minimal answer with no meta member, so these cases also show that
    // meta is not required.
    const auto crates = parse_crate_search(R"({"crates": [)" + element + "]}");
    EXPECT_TRUE(crates.has_value()) << element;
    return crates.value_or(std::vector<CrateInfo>{});
}

}  // namespace

TEST(ParseCrateSearch, ReadsEachCrateOfTheAnswer) {
    const auto crates = parse_crate_search(kSearchAnswer);
    // The error text is printed if parsing fails.
    ASSERT_TRUE(crates.has_value()) << crates.error();
    ASSERT_EQ(crates->size(), 2U);
    const CrateInfo& first = (*crates)[0];
    EXPECT_EQ(first.name, "serde_json");
    EXPECT_EQ(first.version, "1.0.114");
    EXPECT_EQ(first.description, "A JSON serialization file format");
    EXPECT_EQ(first.repository, "https://github.com/serde-rs/json");
    EXPECT_EQ(first.documentation, "https://docs.rs/serde_json");
    EXPECT_EQ(first.downloads, 412345678U);
    const CrateInfo& second = (*crates)[1];
    EXPECT_EQ(second.name, "json");
    // A null description, repository or documentation reads as an empty string.
    EXPECT_EQ(second.description, "");
    EXPECT_EQ(second.repository, "");
    EXPECT_EQ(second.documentation, "");
}

// The members are tried in the order newest_version, max_stable_version, max_version, and the
// first one that is a string wins, even when it is empty. With no string member the version is
// empty.
TEST(ParseCrateSearch, TakesTheFirstVersionMemberThatIsAString) {
    const struct {
        const char* members;
        const char* version;
    } cases[] = {
        {R"("newest_version": null, "max_stable_version": "1.2.0", "max_version": "2.0.0-rc.1")", "1.2.0"},
        {R"("newest_version": "", "max_version": "2.0.0")", ""},
        {R"("newest_version": 3, "max_stable_version": ["1"], "max_version": "0.1.0")", "0.1.0"},
        {R"("newest_version": null)", ""},
    };
    for (const auto& c : cases) {
        const auto crates = parse_one(std::string(R"({"name": "a", )") + c.members + "}");
        ASSERT_EQ(crates.size(), 1U) << c.members;
        EXPECT_EQ(crates[0].version, c.version) << c.members;
    }
}

// Only an unsigned integer literal that fits in 64 bits counts. One past the maximum, a fraction,
// an exponent, a negative, a string or null gives 0 rather than an error.
TEST(ParseCrateSearch, CountsDownloadsOnlyFromAnIntegerThatFits) {
    const struct {
        const char* value;
        std::uint64_t downloads;
    } cases[] = {
        {"42", 42},
        {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
        {"18446744073709551616", 0},
        {"42.0", 0},
        {"4e2", 0},
        {"-5", 0},
        {"\"42\"", 0},
        {"null", 0},
    };
    for (const auto& c : cases) {
        const auto crates = parse_one(std::string(R"({"name": "a", "downloads": )") + c.value + "}");
        ASSERT_EQ(crates.size(), 1U) << c.value;
        EXPECT_EQ(crates[0].downloads, c.downloads) << c.value;
    }
}

// Non-object elements, and objects whose name is missing, null, a number or empty, are skipped
// without failing the parse. Mistyped optional members of a kept element read as empty.
TEST(ParseCrateSearch, LeavesOutElementsWithoutAUsableName) {
    const auto crates = parse_crate_search(R"({"crates": [{"name": "first"}, {"id": "x"}, {"name": null}, {"name": 7},
        {"name": ""}, "second", null, {"name": "last", "description": 5, "repository": {"url": "x"}}]})");
    ASSERT_TRUE(crates.has_value()) << crates.error();
    ASSERT_EQ(crates->size(), 2U);
    EXPECT_EQ((*crates)[0].name, "first");
    EXPECT_EQ((*crates)[1].name, "last");
    EXPECT_EQ((*crates)[1].description, "");
    EXPECT_EQ((*crates)[1].repository, "");
}

// A top-level array, a crates member that is an object or null, no crates member, and a bare
// string all give the same message. An empty crates array is a valid answer with no crates.
TEST(ParseCrateSearch, RejectsAnswersWithoutACratesArray) {
    for (const char* body :
         {"[]", R"({"crates": {}})", R"({"crates": null})", R"({"meta": {"total": 0}})", "\"crates\""}) {
        const auto crates = parse_crate_search(body);
        ASSERT_FALSE(crates.has_value()) << body;
        EXPECT_EQ(crates.error(), "Invalid crates.io response: missing crates array.");
    }
    const auto empty = parse_crate_search(R"({"crates": [], "meta": {"total": 0}})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(ParseCrateSearch, QuotesBytesThatAreNotUtf8AsReplacementCharactersInItsError) {
    // The invalid byte makes the parse fail. The error's last-read excerpt shows it as U+FFFD, so
    // the error text itself stays valid UTF-8.
    const auto crates = parse_crate_search("{\"crates\": [{\"name\": \"caf\xBC\"}]}");
    ASSERT_FALSE(crates.has_value());
    EXPECT_TRUE(crates.error().ends_with("last read: '\"caf\uFFFD'")) << crates.error();
}

TEST(SearchCrates, SendsTheTrimmedTextFormEncoded) {
    HttpsServer server;
    server.answer("/api/v1/crates", {.body = std::string(kSearchAnswer), .content_type = "application/json"});

    // Leading and trailing spaces, tabs and the newline are trimmed before the text is
    // form-encoded.
    const auto crates = search_crates(endpoints_of(server), " \t serde json \n");

    ASSERT_TRUE(crates.has_value()) << crates.error();
    EXPECT_EQ(crates->size(), 2U);
    const std::vector<ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1U);
    const ReceivedRequest& request = requests[0];
    EXPECT_EQ(request.path, "/api/v1/crates");
    EXPECT_EQ(request.query, "q=serde+json&per_page=50&sort=downloads");
    // The request carries the program's fixed user agent.
    EXPECT_EQ(request.user_agent, "Tolvane/1.0.2");
}

TEST(SearchCrates, GivesNothingForABlankTextWithoutARequest) {
    HttpsServer server;
    const auto crates = search_crates(endpoints_of(server), " \t\n");
    ASSERT_TRUE(crates.has_value());
    EXPECT_TRUE(crates->empty());
    // A blank text is treated as a search with no results, not as an error.
    EXPECT_TRUE(server.requests().empty());
}

TEST(SearchCrates, ReportsPagesThatAreNotAnAnswer) {
    HttpsServer server;
    server.answer("/api/v1/crates", {.body = "<!DOCTYPE html><html><body>Maintenance</body></html>",
                                     .content_type = "text/html"});
    const auto html = search_crates(endpoints_of(server), "serde");
    ASSERT_FALSE(html.has_value());
    // A page that is not JSON fails with this prefix, followed by a non-empty parser detail.
    EXPECT_TRUE(html.error().starts_with("Invalid crates.io JSON: ")) << html.error();
    EXPECT_GT(html.error().size(), std::string_view("Invalid crates.io JSON: ").size());

    // A 404 is reported by its status and URL even though its body is JSON.
    server.answer("/api/v1/crates", {.status = 404, .body = R"({"errors": [{"detail": "Not Found"}]})"});
    const auto missing = search_crates(endpoints_of(server), "serde");
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().starts_with("HTTP status client error (404 Not Found) for url (" +
                                            server.url("/api/v1/crates")))
        << missing.error();
}
