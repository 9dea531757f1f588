#pragma once

// A blocking HTTPS client. Every error is the client's own description of what failed;
// a response status from 400 to 599 is an error too. Only https is spoken, redirects included.
// Every request is bounded: each wait for data by the idle time-out; a body read as text by its own
// size cap and a limit on the whole request; a streamed body by its own size cap, a speed floor and a
// limit of its own on the whole request.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

// A streamed body fails when fewer than `bytes_per_second` arrived on average (headers included) over a
// window. The windows follow one another from the request's start, so a trickle cannot reset them.
struct SpeedFloor {
    std::uint64_t bytes_per_second = 1024;
    // Keep it at least twice the idle time-out: a pause that the time-out allows then leaves half of a
    // window to make up the floor, instead of failing a transfer that otherwise moves.
    std::chrono::seconds window{60};
};

struct HttpClientOptions {
    std::string user_agent;
    // Bounds connecting and each wait for data: a request fails when nothing arrives for this long.
    // A trickle keeps resetting it; the bounds below are what end one.
    std::chrono::seconds timeout{30};
    // get_text refuses a longer body, and one whose declared length is longer before reading any of it.
    std::uint64_t max_text_body = 16 * 1024 * 1024;
    // The same for get_streamed; a caller that streams larger files says how large.
    std::uint64_t max_streamed_body = 16 * 1024 * 1024;
    // get_text fails when the whole request, redirects included, takes longer, even while data arrives.
    std::chrono::seconds text_time_limit{120};
    // The same for get_streamed. A link that barely keeps up the speed floor would hold a large body for
    // hours; a caller sets this far above what its largest body needs on a slow link that works.
    std::chrono::seconds streamed_time_limit = std::chrono::minutes(30);
    SpeedFloor streamed_speed_floor;
    // A certificate authority file to trust instead of the system's store (tests use one).
    std::optional<std::string> ca_file;
};

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    static Result<HttpClient> create(const HttpClientOptions& options);

    HttpClient(HttpClient&& other) noexcept;
    HttpClient& operator=(HttpClient&& other) noexcept;
    ~HttpClient();

    // GET with the query parameters form-encoded in order (a blank becomes "+");
    // the body decoded as UTF-8 with invalid sequences replaced.
    Result<std::string> get_text(const std::string& url, const QueryParameters& query = {});

    // GET, handing the body on as it arrives. `on_start` is called once, as soon as the response's
    // headers have arrived, with the length it declares (if any); `on_data` for each piece, and an
    // error it returns ends the transfer with that error.
    Result<void> get_streamed(const std::string& url,
                              const std::function<void(std::optional<std::uint64_t> content_length)>& on_start,
                              const std::function<Result<void>(std::string_view data)>& on_data);

    struct Handle;

private:
    explicit HttpClient(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};
