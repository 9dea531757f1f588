/*
 * Runs each catalog worker on the test thread against a local HTTPS server and records every
 * message it sent through its channel as one list of text lines. A successful job sends its single
 * result message, even when the list is empty, and then a successful Finished. A failing job sends
 * only a failed Finished that carries the error text. The fixture owns one server, points every
 * endpoint at it and keeps its recorded requests, so tests can also check which paths and queries
 * a job asked for.
 */
#include "online/catalog_jobs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "online/catalog_fixtures.h"
#include "online/catalog_server.h"

namespace {

using Texts = std::vector<std::string>;

// Builds "kind name name …" with a space before each entry, so an empty list yields only the kind,
// as in the bare "OnlineTargets" line of the empty-list test.
template <class List, class Name>
std::string joined(const char* kind, const List& list, Name&& name) {
    std::string text = kind;
    for (const auto& entry : list) {
        text += ' ';
        text += name(entry);
    }
    return text;
}

// One line per message, so a whole run compares in one step.
std::string describe(const OperationMessage& message) {
    if (const auto* toolchains = std::get_if<OnlineToolchains>(&message)) {
        return joined("OnlineToolchains", toolchains->toolchains,
                      [](const OnlineToolchain& t) { return t.name + "/" + t.channel + "/" + t.version; });
    }
    if (const auto* targets = std::get_if<OnlineTargets>(&message)) {
        return joined("OnlineTargets", targets->targets, [](const std::string& t) { return t; });
    }
    if (const auto* crates = std::get_if<CrateResults>(&message)) {
        return joined("CrateResults", crates->crates, [](const CrateInfo& c) { return c.name; });
    }
    if (const auto* finished = std::get_if<Finished>(&message)) {
        const CommandOutcome& outcome = finished->outcome;
        // The error text and exit code are added only when they are present. A failed run with an
        // error but no code reads "Finished failure error: <text>".
        return std::string("Finished ") + (outcome.success ? "success" : "failure") +
               (outcome.error ? " error: " + *outcome.error : "") +
               (outcome.exit_code ? " exit code " + std::to_string(*outcome.exit_code) : "");
    }
    // Any message not matched above is read as OutputLine. std::get throws std::bad_variant_access
    // if the variant holds some other alternative.
    return "OutputLine " + std::get<OutputLine>(message).text;
}

// Runs the job on this thread and gives what it sent, in order.
Texts run_job(const std::function<void(OperationSender)>& job) {
    auto [sender, receiver] = make_channel<OperationMessage>();
    // The job runs to completion before anything is read, so the draining loop sees every queued
    // message in send order and stops at the first empty receive.
    job(std::move(sender));
    Texts sent;
    while (auto message = receiver.try_recv()) sent.push_back(describe(*message));
    return sent;
}

class CatalogJobsTest : public ::testing::Test {
protected:
    // Rebuilds each recorded request as its path, with "?query" added only when a query was sent,
    // so expected URLs compare as whole strings.
    Texts requests() const {
        Texts seen;
        for (const ReceivedRequest& request : server.requests()) {
            seen.push_back(request.query.empty() ? request.path : request.path + "?" + request.query);
        }
        return seen;
    }

    // Declared before endpoints so it is constructed first: members initialise in declaration
    // order, and endpoints_of reads this server's base URL and CA file.
    HttpsServer server;
    const Endpoints endpoints = endpoints_of(server);
};

// The targets the fixture manifest marks available, in ascending byte order. The target marked
// unavailable is absent.
constexpr const char* kTargets =
    "OnlineTargets aarch64-apple-darwin thumbv8m.main-none-eabi wasm32-unknown-unknown x86_64-unknown-linux-gnu";

}  // namespace

TEST_F(CatalogJobsTest, OnlineToolchainsSendsTheCatalogThenSuccess) {
    server.answer("/manifests.txt", {.body = "static.rust-lang.org/dist/2024-02-08/channel-rust-1.76.0.toml\n"
                                             "static.rust-lang.org/dist/2024-02-08/channel-rust-nightly.toml\n"});
    server.answer("/dist/channel-rust-stable.toml", {.body = std::string(kChannelManifest)});

    // Only stable's manifest is served, yet the job still succeeds. Stable gets its version, plain
    // nightly and beta stay empty, and the dated nightly and the release carry their own names as
    // version.
    EXPECT_EQ(run_job(std::bind_front(online_toolchains_worker, endpoints)),
              (Texts{"OnlineToolchains stable/stable/1.76.0 nightly-2024-02-08/nightly/nightly-2024-02-08 "
                     "nightly/nightly/ beta/beta/ 1.76.0/release/1.76.0",
                     "Finished success"}));
}

TEST_F(CatalogJobsTest, ChannelTargetJobsLoadTheirOwnChannel) {
    const struct {
        const char* channel;
        void (*job)(const Endpoints&, OperationSender);
    } cases[] = {{"stable", stable_targets_worker}, {"beta", beta_targets_worker}, {"nightly", nightly_targets_worker}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // Each channel gets a fresh server, so exactly one recorded request proves the worker
        // fetched only its own channel's manifest.
        HttpsServer channel_server;
        const std::string path = std::string("/dist/channel-rust-") + c.channel + ".toml";
        channel_server.answer(path, {.body = std::string(kChannelManifest)});

        EXPECT_EQ(run_job(std::bind_front(c.job, endpoints_of(channel_server))), (Texts{kTargets, "Finished success"}));
        ASSERT_EQ(channel_server.requests().size(), 1U);
        EXPECT_EQ(channel_server.requests().front().path, path);
    }
}

TEST_F(CatalogJobsTest, CrateSearchSendsTheResultsOfTheTrimmedText) {
    server.answer("/api/v1/crates", {.body = R"({"crates": [{"name": "cargo-watch", "newest_version": "8.5.2"},
                                                            {"name": "cargo-watch-ui", "newest_version": "0.1.0"}],
                                                "meta": {"total": 2}})",
                                     .content_type = "application/json"});

    // The surrounding spaces are trimmed. The inner space is form-encoded as "+", and the page
    // size and sort are fixed.
    EXPECT_EQ(run_job(std::bind_front(crate_search_worker, endpoints, " cargo watch ")),
              (Texts{"CrateResults cargo-watch cargo-watch-ui", "Finished success"}));
    EXPECT_EQ(requests(), (Texts{"/api/v1/crates?q=cargo+watch&per_page=50&sort=downloads"}));
}

TEST_F(CatalogJobsTest, AnEmptyListIsStillSentBeforeSuccess) {
    server.answer("/dist/channel-rust-beta.toml",
                  {.body = "[pkg.rust]\nversion = \"1.77.0-beta.5 (f2e5f2a8b 2024-02-06)\"\n"});
    server.answer("/api/v1/crates", {.body = R"({"crates": [], "meta": {"total": 0}})"});

    // The beta manifest has a rust version but no rust-std targets, so the list is empty rather
    // than an error.
    EXPECT_EQ(run_job(std::bind_front(beta_targets_worker, endpoints)), (Texts{"OnlineTargets", "Finished success"}));
    EXPECT_EQ(run_job(std::bind_front(crate_search_worker, endpoints, "zzzz-nothing")),
              (Texts{"CrateResults", "Finished success"}));
    EXPECT_EQ(run_job(std::bind_front(crate_search_worker, endpoints, " \t ")),
              (Texts{"CrateResults", "Finished success"}))
        << "a blank text asks nothing";
    // Only the beta manifest and the non-blank search reach the server. The blank search returns
    // an empty result without a request.
    EXPECT_EQ(requests().size(), 2U);
}

TEST_F(CatalogJobsTest, AFailureSendsOnlyFinishedWithTheErrorText) {
    server.answer("/manifests.txt", {.status = 404, .body = "Not Found"});
    server.answer("/dist/channel-rust-nightly.toml", {.status = 503, .body = "Service Unavailable"});
    server.answer("/api/v1/crates", {.body = "<!DOCTYPE html><html><body>Maintenance</body></html>",
                                     .content_type = "text/html"});

    // HTTP failures report the status class, code, reason and full URL.
    EXPECT_EQ(run_job(std::bind_front(online_toolchains_worker, endpoints)),
              (Texts{"Finished failure error: HTTP status client error (404 Not Found) for url (" +
                     server.url("/manifests.txt") + ")"}));
    EXPECT_EQ(run_job(std::bind_front(nightly_targets_worker, endpoints)),
              (Texts{"Finished failure error: HTTP status server error (503 Service Unavailable) for url (" +
                     server.url("/dist/channel-rust-nightly.toml") + ")"}));
    const Texts search = run_job(std::bind_front(crate_search_worker, endpoints, "serde"));
    ASSERT_EQ(search.size(), 1U);
    // Only the prefix is checked because the parser's own detail follows it.
    EXPECT_TRUE(search.front().starts_with("Finished failure error: Invalid crates.io JSON: ")) << search.front();
}

TEST_F(CatalogJobsTest, AJobWhoseReceiverIsGoneStillFinishesItsRequest) {
    server.answer("/dist/channel-rust-stable.toml", {.body = std::string(kChannelManifest)});
    auto [sender, receiver] = make_channel<OperationMessage>();
    { auto released = std::move(receiver); }
    stable_targets_worker(endpoints, std::move(sender));
    EXPECT_EQ(requests(), (Texts{"/dist/channel-rust-stable.toml"}));
}
