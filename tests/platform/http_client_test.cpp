#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <cctype>

#include "support/https_server.h"
#include "support/wine.h"

namespace {

using namespace std::chrono_literals;

const std::string user_agent = "tolvane-test/1.0";

HttpClient client_trusting(const HttpsServer& server, HttpClientOptions options = {.timeout = 10s}) {
    options.user_agent = user_agent;
    options.ca_file = server.ca_file();
    return HttpClient::create(options).value();
}

std::string patterned_body(std::size_t size) {
    std::string body;
    for (std::size_t i = 0; i < size; ++i) body += static_cast<char>('a' + i % 26);
    return body;
}

// What a streamed GET handed on.
struct Received {
    std::vector<std::optional<std::uint64_t>> starts;
    std::string data;
    int pieces = 0;
    bool data_before_start = false;
};

// The receiver's own error, once more than `beyond` bytes have arrived.
struct ReceiverFailure {
    std::size_t beyond = 0;
    std::string text;
};

Result<void> stream(HttpClient& client, const std::string& url, Received& received,
                    std::optional<ReceiverFailure> failure = std::nullopt) {
    return client.get_streamed(
        url, [&](std::optional<std::uint64_t> length) { received.starts.push_back(length); },
        [&](std::string_view data) -> Result<void> {
            received.data_before_start |= received.starts.empty();
            received.data += data;
            ++received.pieces;
            if (failure && received.data.size() > failure->beyond) return std::unexpected(failure->text);
            return {};
        });
}

std::string body_error(const std::string& url, const std::string& detail) {
    return "error decoding response body for url (" + url + "): " + detail;
}

// Percent escapes are equal in either case; libcurl's case differs between versions.
std::string with_upper_case_escapes(std::string query) {
    for (std::size_t i = query.find('%'); i != std::string::npos; i = query.find('%', i + 1)) {
        for (std::size_t j = i + 1; j < i + 3 && j < query.size(); ++j) {
            query[j] = static_cast<char>(std::toupper(static_cast<unsigned char>(query[j])));
        }
    }
    return query;
}

}  // namespace

TEST(HttpClient, GetsTheBodyAsTextAndIdentifiesItself) {
    HttpsServer server;
    server.answer("/hello", {.body = "caf\xC3\xA9 \xE2\x9C\x93"});
    server.answer("/page", {.body = "<html><body>Not a page</body></html>", .content_type = "text/html"});
    server.answer("/bytes", {.body = "ok \xFF\xFE end"});
    HttpClient client = client_trusting(server);

    EXPECT_EQ(client.get_text(server.url("/hello")), "caf\xC3\xA9 \xE2\x9C\x93");
    EXPECT_EQ(client.get_text(server.url("/page")), "<html><body>Not a page</body></html>");
    EXPECT_EQ(client.get_text(server.url("/bytes")), "ok \xEF\xBF\xBD\xEF\xBF\xBD end");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/hello");
    EXPECT_EQ(requests[0].query, "");
    EXPECT_EQ(requests[0].user_agent, user_agent);
}

TEST(HttpClient, FormEncodesQueryParametersInOrder) {
    HttpsServer server;
    server.answer("/api/v1/crates", {.body = "[]"});
    HttpClient client = client_trusting(server);
    const struct {
        std::string path;
        QueryParameters query;
        std::string on_the_wire;
    } cases[] = {
        {"/api/v1/crates",
         {{"q", "hello world"}, {"per_page", "50"}, {"sort", "downloads"}},
         "q=hello+world&per_page=50&sort=downloads"},
        {"/api/v1/crates", {{"q", "a&b=c+d/e \xC3\xBC"}}, "q=a%26b%3Dc%2Bd%2Fe+%C3%BC"},
        {"/api/v1/crates?page=2", {{"q", "serde"}}, "page=2&q=serde"},
        {"/api/v1/crates", {}, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(client.get_text(server.url(c.path), c.query), "[]") << c.on_the_wire;
        EXPECT_EQ(with_upper_case_escapes(server.requests().back().query), c.on_the_wire);
        EXPECT_EQ(server.requests().back().path, "/api/v1/crates");
    }
}

TEST(HttpClient, AnErrorStatusIsAnErrorNamingTheFullUrl) {
    HttpsServer server;
    HttpClient client = client_trusting(server);
    const struct {
        int status;
        std::string text;
    } cases[] = {
        {404, "HTTP status client error (404 Not Found)"},
        {403, "HTTP status client error (403 Forbidden)"},
        {429, "HTTP status client error (429 Too Many Requests)"},
        {499, "HTTP status client error (499)"},
        {500, "HTTP status server error (500 Internal Server Error)"},
        {503, "HTTP status server error (503 Service Unavailable)"},
        {599, "HTTP status server error (599)"},
    };
    for (const auto& c : cases) {
        const std::string path = "/status/" + std::to_string(c.status);
        server.answer(path, {.status = c.status, .body = "<html>error page</html>", .content_type = "text/html"});
        EXPECT_EQ(client.get_text(server.url(path), {{"q", "a b"}}),
                  std::unexpected(c.text + " for url (" + server.url(path) + "?q=a+b)"));

        Received received;
        EXPECT_EQ(stream(client, server.url(path), received),
                  std::unexpected(c.text + " for url (" + server.url(path) + ")"));
        EXPECT_TRUE(received.starts.empty()) << c.status;
        EXPECT_EQ(received.data, "") << c.status;
    }
}

TEST(HttpClient, TransportFailuresNameTheStageTheyHappenedIn) {
    std::string closed_port_url;
    {
        HttpsServer gone;
        closed_port_url = gone.url("/index.json");
    }
    HttpsServer server;
    server.answer("/slow", {.body = "late", .delay = 3s});
    const std::string body = patterned_body(100000);
    server.answer("/cut", {.body = body, .cut_after = 20000});
    server.answer("/cut-chunked", {.body = body, .declare_length = false, .cut_after = 20000});
    HttpClient client = client_trusting(server, {.timeout = 1s});

    const auto refused = client.get_text(closed_port_url);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("error sending request for url (" + closed_port_url + "): "))
        << refused.error();

    // Answered at all only after three times the time-out.
    const auto timed_out = client.get_text(server.url("/slow"));
    ASSERT_FALSE(timed_out);
    EXPECT_TRUE(timed_out.error().starts_with("error sending request for url (" + server.url("/slow") + "): "))
        << timed_out.error();
    EXPECT_NE(timed_out.error().find("timed out"), std::string::npos) << timed_out.error();

    for (const std::string path : {"/cut", "/cut-chunked"}) {
        Received received;
        const auto cut = stream(client, server.url(path), received);
        ASSERT_FALSE(cut) << path;
        EXPECT_TRUE(cut.error().starts_with("error decoding response body for url (" + server.url(path) + "): "))
            << cut.error();
        EXPECT_LE(received.data.size(), 20000u) << path;
        EXPECT_TRUE(body.starts_with(received.data)) << path;
    }
}

TEST(HttpClient, RefusesAServerCertificateItDoesNotTrust) {
    // Wine's Schannel takes any certificate when no authority file is given.
    if (running_under_wine()) GTEST_SKIP() << "wine does not check certificates against the system's store";
    HttpsServer server;
    server.answer("/hello", {.body = "hello"});
    HttpClient client = HttpClient::create({.user_agent = user_agent}).value();

    const auto refused = client.get_text(server.url("/hello"));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("error sending request for url (" + server.url("/hello") + "): "))
        << refused.error();
    EXPECT_NE(refused.error().find("certificate"), std::string::npos) << refused.error();
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, StreamsTheBodyAfterAnnouncingItsLength) {
    HttpsServer server;
    const std::string body = patterned_body(200000);
    const struct {
        std::string path;
        HttpsAnswer answer;
        std::optional<std::uint64_t> length;
    } cases[] = {
        {"/declared", {.body = body}, body.size()},
        {"/chunked", {.body = body, .declare_length = false}, std::nullopt},
        {"/empty", {.body = ""}, 0},
        {"/empty-chunked", {.body = "", .declare_length = false}, std::nullopt},
    };
    for (const auto& c : cases) server.answer(c.path, c.answer);
    HttpClient client = client_trusting(server);

    for (const auto& c : cases) {
        Received received;
        EXPECT_TRUE(stream(client, server.url(c.path), received)) << c.path;
        EXPECT_EQ(received.starts, std::vector{c.length}) << c.path;
        EXPECT_FALSE(received.data_before_start) << c.path;
        EXPECT_EQ(received.data, c.answer.body) << c.path;
    }
}

TEST(HttpClient, AnErrorFromTheReceiverStopsTheTransferAndIsReturnedAsIs) {
    HttpsServer server;
    server.answer("/big", {.body = patterned_body(1000000)});
    HttpClient client = client_trusting(server);

    Received received;
    EXPECT_EQ(stream(client, server.url("/big"), received, ReceiverFailure{.text = "No space left on device"}),
              std::unexpected(std::string("No space left on device")));
    EXPECT_EQ(received.pieces, 1);
    EXPECT_EQ(received.starts, std::vector<std::optional<std::uint64_t>>{1000000});

    // The client stays usable for the next request.
    server.answer("/small", {.body = "small"});
    EXPECT_EQ(client.get_text(server.url("/small")), "small");
}

TEST(HttpClient, FollowsRedirects) {
    HttpsServer server;
    server.answer("/old", {.status = 302, .body = "redirect page", .location = "/new"});
    server.answer("/moved", {.status = 301, .location = server.url("/new")});
    server.answer("/new", {.body = "moved here"});
    server.answer("/gone", {.status = 307, .location = "/nowhere"});
    server.answer("/loop", {.status = 302, .location = "/loop"});
    HttpClient client = client_trusting(server);

    EXPECT_EQ(client.get_text(server.url("/old")), "moved here");
    EXPECT_EQ(client.get_text(server.url("/moved")), "moved here");
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/old", "/new", "/moved", "/new"}));

    // Only the final response's length and body are handed on.
    Received received;
    EXPECT_TRUE(stream(client, server.url("/old"), received));
    EXPECT_EQ(received.starts, std::vector<std::optional<std::uint64_t>>{10});
    EXPECT_EQ(received.data, "moved here");

    EXPECT_EQ(client.get_text(server.url("/gone")),
              std::unexpected("HTTP status client error (404 Not Found) for url (" + server.url("/gone") + ")"));

    const auto looping = client.get_text(server.url("/loop"));
    ASSERT_FALSE(looping);
    EXPECT_TRUE(looping.error().starts_with("error sending request for url (" + server.url("/loop") + "): "))
        << looping.error();
}

TEST(HttpClient, SpeaksOnlyHttpsEvenWhenRedirected) {
    HttpsServer secure;
    HttpsServer plain(Transport::plain_http);
    plain.answer("/checksum", {.body = "served in the clear"});
    secure.answer("/checksum", {.status = 302, .location = plain.url("/checksum")});
    HttpClient client = client_trusting(secure);

    for (const std::string& url : {plain.url("/checksum"), secure.url("/checksum")}) {
        const auto as_text = client.get_text(url);
        ASSERT_FALSE(as_text) << url;
        Received received;
        const auto streamed = stream(client, url, received);
        ASSERT_FALSE(streamed) << url;
        EXPECT_TRUE(received.starts.empty()) << url;
        for (const std::string& error : {as_text.error(), streamed.error()}) {
            EXPECT_TRUE(error.starts_with("error sending request for url (" + url + "): ")) << error;
            // libcurl's own description names the refused scheme, so it is no failure to reach the server.
            EXPECT_NE(error.find("\"http\""), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(plain.requests().empty());
    EXPECT_EQ(secure.requests().size(), 2u);
}

TEST(HttpClient, TheTimeOutBoundsEachWaitForDataNotTheWholeTransfer) {
    HttpsServer server;
    // Longer than the time-out in all, in pieces a thirtieth of it apart: a loaded machine under wine
    // has been seen to hold a 100 ms pause for a second.
    const std::string trickled = patterned_body(40 * 16 * 1024);
    server.answer("/trickle", {.body = trickled, .pause_between_pieces = 100ms});
    server.answer("/trickle-chunked", {.body = trickled, .declare_length = false, .pause_between_pieces = 100ms});
    const std::string body = patterned_body(100000);
    server.answer("/stall", {.body = body, .stall_after = 20000});
    server.answer("/stall-chunked", {.body = body, .declare_length = false, .stall_after = 20000});
    HttpClient patient = client_trusting(server, {.timeout = 3s});

    const auto text = patient.get_text(server.url("/trickle"));
    ASSERT_TRUE(text) << text.error();
    EXPECT_TRUE(*text == trickled);
    Received trickle;
    const auto streamed = stream(patient, server.url("/trickle-chunked"), trickle);
    ASSERT_TRUE(streamed) << streamed.error();
    EXPECT_TRUE(trickle.data == trickled);

    HttpClient client = client_trusting(server, {.timeout = 1s});
    for (const std::string path : {"/stall", "/stall-chunked"}) {
        const auto started = std::chrono::steady_clock::now();
        Received received;
        const auto stalled = stream(client, server.url(path), received);
        EXPECT_GE(std::chrono::steady_clock::now() - started, 1s) << path;
        EXPECT_EQ(stalled, std::unexpected("error decoding response body for url (" + server.url(path) +
                                           "): operation timed out: no data received for 1 s"));
        EXPECT_EQ(received.data, body.substr(0, 20000)) << path;
    }
}

TEST(HttpClient, EachKindOfBodyHasItsOwnCap) {
    constexpr std::size_t text_cap = 1024 * 1024;
    constexpr std::size_t streamed_cap = 2 * text_cap;
    HttpsServer server;
    const struct {
        std::size_t size;
        bool as_text;
        bool streamed;
    } accepted[] = {
        {text_cap, true, true},
        {text_cap + 1, false, true},
        {streamed_cap, false, true},
        {streamed_cap + 1, false, false},
    };
    HttpClient client =
        client_trusting(server, {.timeout = 10s, .max_text_body = text_cap, .max_streamed_body = streamed_cap});

    for (const auto& c : accepted) {
        const std::string body = patterned_body(c.size);
        for (const bool declared : {true, false}) {
            const std::string path = "/body-" + std::to_string(c.size) + (declared ? "-declared" : "-chunked");
            server.answer(path, {.body = body, .declare_length = declared});
            const auto text = client.get_text(server.url(path));
            if (c.as_text) {
                ASSERT_TRUE(text) << text.error();
                EXPECT_TRUE(*text == body) << path;
            } else {
                EXPECT_EQ(text, std::unexpected(body_error(server.url(path), "body larger than 1 MiB")));
            }
            Received received;
            const auto streamed = stream(client, server.url(path), received);
            if (c.streamed) {
                ASSERT_TRUE(streamed) << streamed.error();
                EXPECT_TRUE(received.data == body) << path;
            } else {
                EXPECT_EQ(streamed, std::unexpected(body_error(server.url(path), "body larger than 2 MiB")));
            }
        }
    }
}

TEST(HttpClient, StopsReadingABodyOnceItPassesTheCap) {
    constexpr std::size_t cap = 100000;
    HttpsServer server;
    const std::string body = patterned_body(200000);
    // None of these answers ever ends: only a client that stops at the cap returns before its time-out.
    const struct {
        std::string path;
        HttpsAnswer answer;
        bool started;
    } cases[] = {
        {"/declared", {.body = body, .stall_after = 0}, false},
        {"/chunked", {.body = body, .declare_length = false, .stall_after = 150000}, true},
        {"/endless", {.body = body, .declare_length = false, .endless = true}, true},
    };
    for (const auto& c : cases) server.answer(c.path, c.answer);
    HttpClient capped = client_trusting(server, {.timeout = 30s, .max_text_body = cap, .max_streamed_body = cap});

    for (const auto& c : cases) {
        const auto refused = std::unexpected(body_error(server.url(c.path), "body larger than 100000 bytes"));
        EXPECT_EQ(capped.get_text(server.url(c.path)), refused);
        Received received;
        // Should the cap let an endless body through, the receiver ends it with an error of its own.
        const ReceiverFailure overrun{.beyond = 4 * cap, .text = "the cap let the body through"};
        EXPECT_EQ(stream(capped, server.url(c.path), received, overrun), refused);
        EXPECT_EQ(received.starts.size(), c.started ? 1u : 0u) << c.path;
        EXPECT_LE(received.data.size(), cap) << c.path;
        EXPECT_TRUE(body.starts_with(received.data)) << c.path;
    }

    server.answer("/declared-huge", {.declared_length = 16 * 1024 * 1024 + 1, .stall_after = 0});
    HttpClient default_caps = client_trusting(server, {.timeout = 30s});
    const auto refused = std::unexpected(body_error(server.url("/declared-huge"), "body larger than 16 MiB"));
    EXPECT_EQ(default_caps.get_text(server.url("/declared-huge")), refused);
    Received received;
    EXPECT_EQ(stream(default_caps, server.url("/declared-huge"), received), refused);
}

TEST(HttpClient, EachKindOfRequestEndsAtItsOwnTimeLimitThoughDataKeepsComing) {
    HttpsServer server;
    // 16 bytes every 100 ms for 4 s: never idle for the time-out, and not done before the limit.
    const std::string trickled = patterned_body(40 * 16);
    server.answer("/trickle", {.body = trickled, .piece_size = 16, .pause_between_pieces = 100ms});
    // Some 20 KiB per second without end: far above the speed floor.
    server.answer("/endless", {.body = patterned_body(2048), .endless = true, .piece_size = 2048,
                               .pause_between_pieces = 100ms});
    HttpClient client = client_trusting(server, {.timeout = 10s, .text_time_limit = 1s, .streamed_time_limit = 2s});

    EXPECT_EQ(client.get_text(server.url("/trickle")),
              std::unexpected(body_error(server.url("/trickle"),
                                         "operation timed out: the request took longer than 1 s")));

    // Its own limit, not the text one, which would have ended it a second earlier. Should the limit let the
    // body through, the receiver ends it with an error of its own.
    Received received;
    const ReceiverFailure overrun{.beyond = 256 * 1024, .text = "the time limit let the body through"};
    EXPECT_EQ(stream(client, server.url("/endless"), received, overrun),
              std::unexpected(body_error(server.url("/endless"),
                                         "operation timed out: the request took longer than 2 s")));
    EXPECT_FALSE(received.data.empty());
}

TEST(HttpClient, AStreamedBodyFailsBelowTheSpeedFloorThoughDataKeepsComing) {
    HttpsServer server;
    // 160 bytes per second for 8 s, never idle for the time-out.
    const std::string trickled = patterned_body(80 * 16);
    server.answer("/trickle", {.body = trickled, .piece_size = 16, .pause_between_pieces = 100ms});
    // Some 20 KiB per second for 4 s: above the floor in each of the windows it spans.
    const std::string steady = patterned_body(40 * 2048);
    server.answer("/steady", {.body = steady, .declare_length = false, .piece_size = 2048,
                              .pause_between_pieces = 100ms});
    HttpClient client =
        client_trusting(server, {.timeout = 10s, .streamed_speed_floor = {.bytes_per_second = 1024, .window = 2s}});

    Received trickle;
    EXPECT_EQ(stream(client, server.url("/trickle"), trickle),
              std::unexpected(body_error(server.url("/trickle"),
                                         "operation timed out: less than 1024 bytes per second arrived over 2 s")));
    EXPECT_FALSE(trickle.data.empty());
    EXPECT_TRUE(trickled.starts_with(trickle.data));

    Received received;
    const auto streamed = stream(client, server.url("/steady"), received);
    ASSERT_TRUE(streamed) << streamed.error();
    EXPECT_TRUE(received.data == steady);
}
