/*
 * Tests the release-channel fetches against a local server. fetch_online_toolchains reads the
 * manifest list, keeps its catalog names, and requests a manifest only for those of stable,
 * nightly and beta that remain, in that order. It takes each channel's rust version, and a failed
 * manifest request leaves that version empty. Only a failed manifest list fails the whole call.
 * fetch_channel_targets accepts just the three lowercase channel names and returns the available
 * targets of that channel's manifest.
 */
#include "online/release_channels.h"

#include <gtest/gtest.h>

#include "online/catalog_fixtures.h"
#include "online/catalog_server.h"

namespace {

// Only the paths, in request order, so tests can check which manifests were fetched and in what
// sequence.
std::vector<std::string> paths(const HttpsServer& server) {
    std::vector<std::string> requested;
    for (const ReceivedRequest& request : server.requests()) requested.push_back(request.path);
    return requested;
}

// The error text a fetch gives for a 404, built with the server's full URL for the path.
std::string not_found(const HttpsServer& server, const std::string& path) {
    return "HTTP status client error (404 Not Found) for url (" + server.url(path) + ")";
}

}  // namespace

TEST(FetchOnlineToolchains, ListsTheCatalogWithTheChannelVersions) {
    HttpsServer server;
    server.answer("/manifests.txt", {.body = "static.rust-lang.org/dist/2016-05-26/channel-rust-1.9.0.toml\n"
                                             "static.rust-lang.org/dist/2023-08-03/channel-rust-1.10.0.toml\n"
                                             "static.rust-lang.org/dist/2024-02-08/channel-rust-nightly.toml\n"
                                             "static.rust-lang.org/dist/2024-02-08/channel-rust-beta.toml\n"});
    server.answer("/dist/channel-rust-stable.toml", {.body = std::string(kChannelManifest)});
    server.answer("/dist/channel-rust-nightly.toml",
                  {.body = "[pkg.rust]\nversion = \"1.78.0-nightly (8ace7ea1f 2024-02-07)\"\n"});
    // Beta's 503 leaves its version empty instead of failing the call.
    server.answer("/dist/channel-rust-beta.toml", {.status = 503, .body = "busy"});

    const auto toolchains = fetch_online_toolchains(endpoints_of(server));

    ASSERT_TRUE(toolchains.has_value()) << toolchains.error();
    // Release entries and the dated nightly use their own name as version. The nightly channel's
    // version is cut at the space.
    const std::vector<OnlineToolchain> expected = {
        {"stable", "stable", "1.76.0"},
        {"nightly-2024-02-08", "nightly", "nightly-2024-02-08"},
        {"nightly", "nightly", "1.78.0-nightly"},
        {"beta", "beta", ""},
        {"1.9.0", "release", "1.9.0"},
        {"1.10.0", "release", "1.10.0"},
    };
    ASSERT_EQ(toolchains->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*toolchains)[i].name, expected[i].name);
        EXPECT_EQ((*toolchains)[i].channel, expected[i].channel) << expected[i].name;
        EXPECT_EQ((*toolchains)[i].version, expected[i].version) << expected[i].name;
    }
    EXPECT_EQ(paths(server), (std::vector<std::string>{"/manifests.txt", "/dist/channel-rust-stable.toml",
                                                       "/dist/channel-rust-nightly.toml",
                                                       "/dist/channel-rust-beta.toml"}));
    // Every request, the channel manifests included, carries the same user agent and no query
    // string.
    for (const ReceivedRequest& request : server.requests()) {
        EXPECT_EQ(request.user_agent, "Tolvane/1.0.2");
        EXPECT_EQ(request.query, "");
    }
}

TEST(FetchOnlineToolchains, LooksUpOnlyTheChannelsThatAreKept) {
    HttpsServer server;
    server.answer("/manifests.txt", {.body = dated_nightlies(120)});
    server.answer("/dist/channel-rust-stable.toml", {.body = std::string(kChannelManifest)});

    const auto toolchains = fetch_online_toolchains(endpoints_of(server));

    ASSERT_TRUE(toolchains.has_value()) << toolchains.error();
    // Only stable survives among the channels beside the 99 newest nightlies, so only its manifest
    // is requested.
    ASSERT_EQ(toolchains->size(), 100U);
    EXPECT_EQ(toolchains->front().version, "1.76.0");
    EXPECT_EQ(toolchains->back().name, "nightly-2121-01-01");
    EXPECT_EQ(paths(server), (std::vector<std::string>{"/manifests.txt", "/dist/channel-rust-stable.toml"}));
}

TEST(FetchOnlineToolchains, FailsOnlyWithTheManifestList) {
    HttpsServer server;
    // Nothing is served, so the list request returns 404 and no channel manifest is requested.
    const auto toolchains = fetch_online_toolchains(endpoints_of(server));
    ASSERT_FALSE(toolchains.has_value());
    EXPECT_EQ(toolchains.error(), not_found(server, "/manifests.txt"));
    EXPECT_EQ(paths(server), std::vector<std::string>{"/manifests.txt"});
}

TEST(FetchChannelTargets, LoadsTheTargetsOfEachChannel) {
    HttpsServer server;
    server.answer("/dist/channel-rust-beta.toml", {.body = std::string(kChannelManifest)});
    server.answer("/dist/channel-rust-nightly.toml", {.body = "[pkg.rust]\nversion = \"1.78.0-nightly\"\n"});

    const auto beta = fetch_channel_targets(endpoints_of(server), "beta");
    ASSERT_TRUE(beta.has_value()) << beta.error();
    EXPECT_EQ(*beta, (std::vector<std::string>{"aarch64-apple-darwin", "thumbv8m.main-none-eabi",
                                               "wasm32-unknown-unknown", "x86_64-unknown-linux-gnu"}));

    const auto nightly = fetch_channel_targets(endpoints_of(server), "nightly");
    ASSERT_TRUE(nightly.has_value()) << nightly.error();
    // A channel manifest with no rust-std targets gives an empty list rather than an error.
    EXPECT_TRUE(nightly->empty());

    const auto stable = fetch_channel_targets(endpoints_of(server), "stable");
    ASSERT_FALSE(stable.has_value());
    // An unserved channel manifest fails with the 404 text, and the request still carries the user
    // agent.
    EXPECT_EQ(stable.error(), not_found(server, "/dist/channel-rust-stable.toml"));
    EXPECT_EQ(server.requests().back().user_agent, "Tolvane/1.0.2");
}

TEST(FetchChannelTargets, RefusesOtherChannelsWithoutARequest) {
    HttpsServer server;
    // Changed case, surrounding spaces, empty text, release numbers and paths are all refused
    // before any request.
    for (const char* channel : {"Stable", "NIGHTLY", " beta", "beta ", "", "1.76.0", "../stable"}) {
        const auto targets = fetch_channel_targets(endpoints_of(server), channel);
        ASSERT_FALSE(targets.has_value()) << channel;
        EXPECT_EQ(targets.error(), "Invalid Rust channel.");
    }
    EXPECT_TRUE(server.requests().empty());
}
