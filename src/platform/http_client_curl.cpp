#include "platform/http_client.h"

#include <curl/curl.h>

#include <exception>
#include <mutex>
#include <optional>

#include "platform/text.h"

namespace {

using StartCallback = std::function<void(std::optional<std::uint64_t>)>;
using DataCallback = std::function<Result<void>(std::string_view)>;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMebibyte = 1024 * 1024;

std::string_view reason_phrase(long status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 418: return "I'm a teapot";
        case 421: return "Misdirected Request";
        case 422: return "Unprocessable Entity";
        case 423: return "Locked";
        case 424: return "Failed Dependency";
        case 426: return "Upgrade Required";
        case 428: return "Precondition Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 451: return "Unavailable For Legal Reasons";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        case 506: return "Variant Also Negotiates";
        case 507: return "Insufficient Storage";
        case 508: return "Loop Detected";
        case 510: return "Not Extended";
        case 511: return "Network Authentication Required";
        default: return {};
    }
}

std::string status_error(long status, const std::string& url) {
    std::string text = status < 500 ? "HTTP status client error (" : "HTTP status server error (";
    text += std::to_string(status);
    if (const std::string_view reason = reason_phrase(status); !reason.empty()) {
        text += ' ';
        text += reason;
    }
    text += ") for url (";
    text += url;
    text += ')';
    return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// "HTTP/1.1 404 Not Found" and "HTTP/2 404" both carry the code right after the first blank.
long status_of_line(std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || line.size() < blank + 4) return 0;
    long status = 0;
    for (const char digit : line.substr(blank + 1, 3)) {
        if (digit < '0' || digit > '9') return 0;
        status = status * 10 + (digit - '0');
    }
    return status;
}

bool is_error_status(long status) { return status >= 400 && status <= 599; }

std::string body_too_large(std::uint64_t limit) {
    const bool whole_mebibytes = limit > 0 && limit % kMebibyte == 0;
    return "body larger than " +
           (whole_mebibytes ? std::to_string(limit / kMebibyte) + " MiB" : std::to_string(limit) + " bytes");
}

std::string nothing_received(std::chrono::seconds limit) {
    return "operation timed out: no data received for " + std::to_string(limit.count()) + " s";
}

std::string took_too_long(std::chrono::seconds limit) {
    return "operation timed out: the request took longer than " + std::to_string(limit.count()) + " s";
}

std::string too_slow(const SpeedFloor& floor) {
    return "operation timed out: less than " + std::to_string(floor.bytes_per_second) +
           " bytes per second arrived over " + std::to_string(floor.window.count()) + " s";
}

// What ends one kind of request besides the idle time-out.
struct Bounds {
    std::uint64_t body_limit = 0;
    std::chrono::seconds time_limit{};
    std::optional<SpeedFloor> speed_floor;
};

// One request's progress, seen by the callbacks libcurl calls during the transfer.
struct Transfer {
    CURL* curl = nullptr;
    const StartCallback* on_start = nullptr;
    const DataCallback* on_data = nullptr;
    std::chrono::seconds idle_limit{};
    Bounds bounds;
    long block_status = 0;
    bool block_has_location = false;
    // The response that will not be followed by another (a redirect or an interim 1xx) has its headers.
    bool final_headers = false;
    bool started = false;
    std::uint64_t body_received = 0;
    // Header and body bytes, for the speed floor.
    std::uint64_t bytes_arrived = 0;
    Clock::time_point requested_at = Clock::now();
    Clock::time_point last_activity = requested_at;
    Clock::time_point window_start = requested_at;
    std::uint64_t bytes_before_window = 0;
    std::optional<std::string> callback_error;
    // Why the client itself ended the transfer: told inside the client's own error sentence.
    std::optional<std::string> refusal;

    void note_activity() { last_activity = Clock::now(); }

    void note_arrival(std::size_t bytes) {
        bytes_arrived += bytes;
        note_activity();
    }

    bool accepts_body_of(std::uint64_t more) {
        if (body_received + more <= bounds.body_limit) return true;
        refusal = body_too_large(bounds.body_limit);
        return false;
    }

    // Judged once a window has passed; the next window starts where that one ended.
    bool keeps_speed_floor(Clock::time_point now) {
        const SpeedFloor& floor = *bounds.speed_floor;
        if (now - window_start < floor.window) return true;
        const std::uint64_t arrived = bytes_arrived - bytes_before_window;
        window_start = now;
        bytes_before_window = bytes_arrived;
        return arrived >= floor.bytes_per_second * static_cast<std::uint64_t>(floor.window.count());
    }

    // Why the transfer must end now, if it must.
    std::optional<std::string> passed_bound(Clock::time_point now) {
        if (now - last_activity >= idle_limit) return nothing_received(idle_limit);
        if (now - requested_at >= bounds.time_limit) return took_too_long(bounds.time_limit);
        if (bounds.speed_floor && !keeps_speed_floor(now)) return too_slow(*bounds.speed_floor);
        return std::nullopt;
    }

    // A declared length over the limit is refused before any of the body is read.
    bool accepts_declared_length() {
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return length < 0 || accepts_body_of(static_cast<std::uint64_t>(length));
    }

    void start() {
        started = true;
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        (*on_start)(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt);
    }
};

std::size_t receive_header(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    transfer.note_arrival(length);
    if (transfer.final_headers) return length;  // chunked trailers
    const std::string_view line(buffer, length);
    if (line.starts_with("HTTP/")) {
        transfer.block_status = status_of_line(line);
        transfer.block_has_location = false;
    } else if (line == "\r\n" || line == "\n") {
        const bool interim = transfer.block_status / 100 == 1;
        // libcurl follows every 3xx that names a location.
        const bool redirect = transfer.block_status / 100 == 3 && transfer.block_has_location;
        if (!interim && !redirect) {
            transfer.final_headers = true;
            // Aborting here keeps the body of an error status from being delivered.
            if (is_error_status(transfer.block_status)) return CURL_WRITEFUNC_ERROR;
            if (!transfer.accepts_declared_length()) return CURL_WRITEFUNC_ERROR;
            // The response has arrived, even if its body never does.
            try {
                transfer.start();
            } catch (const std::exception& error) {
                transfer.callback_error = error.what();
                return CURL_WRITEFUNC_ERROR;
            }
        }
    } else if (starts_with_ignoring_case(line, "location:")) {
        transfer.block_has_location = true;
    }
    return length;
}

std::size_t receive_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    transfer.note_arrival(length);
    if (!transfer.accepts_body_of(length)) return CURL_WRITEFUNC_ERROR;
    transfer.body_received += length;
    // An exception must not unwind through libcurl's C frames.
    try {
        if (!transfer.started) transfer.start();
        if (auto delivered = (*transfer.on_data)(std::string_view(data, length)); !delivered) {
            transfer.callback_error = std::move(delivered.error());
            return CURL_WRITEFUNC_ERROR;
        }
    } catch (const std::exception& error) {
        transfer.callback_error = error.what();
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

// A connection made, or one reused for a redirect, starts the wait for the response afresh.
int connection_ready(void* user, char*, char*, int, int) {
    static_cast<Transfer*>(user)->note_activity();
    return CURL_PREREQFUNC_OK;
}

// libcurl calls this at least about once a second, also while nothing arrives.
int check_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    auto passed = transfer.passed_bound(Clock::now());
    if (!passed) return 0;
    transfer.refusal = std::move(passed);
    return 1;
}

Result<void> initialise_curl_once() {
    static std::once_flag once;
    static CURLcode code = CURLE_OK;
    std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (code != CURLE_OK) return std::unexpected(std::string(curl_easy_strerror(code)));
    return {};
}

}  // namespace

struct HttpClient::Handle {
    CURL* curl = nullptr;
    char error_buffer[CURL_ERROR_SIZE] = {};
    std::chrono::seconds idle_limit{};
    Bounds text_bounds;
    Bounds streamed_bounds;

    Handle() : curl(curl_easy_init()) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { curl_easy_cleanup(curl); }

    Result<std::string> full_url(const std::string& url, const QueryParameters& query) const;
    Result<void> get(const std::string& url, const QueryParameters& query, const StartCallback& on_start,
                     const DataCallback& on_data, const Bounds& bounds);
};

Result<std::string> HttpClient::Handle::full_url(const std::string& url, const QueryParameters& query) const {
    CURLU* parts = curl_url();
    if (parts == nullptr) return std::unexpected("invalid url (" + url + "): out of memory");
    CURLUcode code = curl_url_set(parts, CURLUPART_URL, url.c_str(), 0);
    for (auto pair = query.begin(); code == CURLUE_OK && pair != query.end(); ++pair) {
        const std::string field = pair->first + "=" + pair->second;
        code = curl_url_set(parts, CURLUPART_QUERY, field.c_str(), CURLU_APPENDQUERY | CURLU_URLENCODE);
    }
    char* text = nullptr;
    if (code == CURLUE_OK) code = curl_url_get(parts, CURLUPART_URL, &text, 0);
    curl_url_cleanup(parts);
    if (code != CURLUE_OK) return std::unexpected("invalid url (" + url + "): " + curl_url_strerror(code));
    std::string result = text;
    curl_free(text);
    return result;
}

Result<void> HttpClient::Handle::get(const std::string& url, const QueryParameters& query,
                                     const StartCallback& on_start, const DataCallback& on_data,
                                     const Bounds& bounds) {
    const auto address = full_url(url, query);
    if (!address) return std::unexpected(address.error());

    Transfer transfer{.curl = curl,
                      .on_start = &on_start,
                      .on_data = &on_data,
                      .idle_limit = idle_limit,
                      .bounds = bounds};
    curl_easy_setopt(curl, CURLOPT_URL, address->c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    error_buffer[0] = '\0';
    const CURLcode code = curl_easy_perform(curl);

    if (transfer.final_headers && is_error_status(transfer.block_status)) {
        return std::unexpected(status_error(transfer.block_status, *address));
    }
    if (transfer.callback_error) return std::unexpected(std::move(*transfer.callback_error));
    if (code != CURLE_OK) {
        const std::string detail = transfer.refusal     ? *transfer.refusal
                                   : error_buffer[0] != '\0' ? error_buffer
                                                             : curl_easy_strerror(code);
        const char* stage = transfer.final_headers ? "error decoding response body" : "error sending request";
        return std::unexpected(std::string(stage) + " for url (" + *address + "): " + detail);
    }
    if (!transfer.started) transfer.start();
    return {};
}

Result<HttpClient> HttpClient::create(const HttpClientOptions& options) {
    if (auto initialised = initialise_curl_once(); !initialised) return std::unexpected(initialised.error());
    auto handle = std::make_unique<Handle>();
    CURL* curl = handle->curl;
    if (curl == nullptr) return std::unexpected(std::string("could not create an HTTP client"));
    handle->idle_limit = options.timeout;
    handle->text_bounds = {.body_limit = options.max_text_body, .time_limit = options.text_time_limit};
    handle->streamed_bounds = {.body_limit = options.max_streamed_body,
                               .time_limit = options.streamed_time_limit,
                               .speed_floor = options.streamed_speed_floor};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, handle->error_buffer);
    // Requests run on worker threads, where libcurl must not use signals for its time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options.user_agent.c_str());
    // curl's own limit on the whole transfer stays off: each kind of request has its own, told in the client's
    // own words. The connection phase has curl's own limit; every later wait and the client's other bounds
    // are checked by check_progress.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::chrono::milliseconds(options.timeout).count()));
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, connection_ready);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, check_progress);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Every endpoint is https; this also holds for the redirects followed, so no answer comes in the clear.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (options.ca_file) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file->c_str());
        // The built-in certificate folder would still trust the system's authorities.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    // A proxy's answer to CONNECT would otherwise look like the first response.
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, receive_header);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receive_body);
    return HttpClient(std::move(handle));
}

HttpClient::HttpClient(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
HttpClient::HttpClient(HttpClient&& other) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&& other) noexcept = default;
HttpClient::~HttpClient() = default;

Result<std::string> HttpClient::get_text(const std::string& url, const QueryParameters& query) {
    std::string body;
    const StartCallback on_start = [](std::optional<std::uint64_t>) {};
    const DataCallback on_data = [&body](std::string_view data) -> Result<void> {
        body += data;
        return {};
    };
    if (auto done = handle_->get(url, query, on_start, on_data, handle_->text_bounds); !done) {
        return std::unexpected(done.error());
    }
    return decode_utf8_lossy(body);
}

Result<void> HttpClient::get_streamed(const std::string& url, const StartCallback& on_start,
                                      const DataCallback& on_data) {
    return handle_->get(url, {}, on_start, on_data, handle_->streamed_bounds);
}
