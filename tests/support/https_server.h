#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the server sends for GET of one path.
struct HttpsAnswer {
    int status = 200;
    std::string body;
    std::string content_type = "text/plain";
    // Otherwise the body is sent chunked, without a length.
    bool declare_length = true;
    // Declared in place of the body's own size; pair it with stall_after for a body that never comes.
    std::optional<std::size_t> declared_length;
    // The (non-empty) body goes out again and again, chunked, until the client hangs up.
    bool endless = false;
    // The connection is dropped after this many bytes of the body.
    std::optional<std::size_t> cut_after;
    // Before the headers.
    std::chrono::milliseconds delay{0};
    // The body goes out in pieces of this size.
    std::size_t piece_size = 16 * 1024;
    // Before each piece of the body after the first.
    std::chrono::milliseconds pause_between_pieces{0};
    // After this many bytes of the body the server sends nothing more but keeps the connection open.
    std::optional<std::size_t> stall_after;
    // Sent as the Location header; pair it with a 3xx status.
    std::optional<std::string> location;
};

struct ReceivedRequest {
    std::string path;
    // As it came on the wire, without the "?"; empty when there was none.
    std::string query;
    std::string user_agent;
};

// Plain HTTP serves the same answers without TLS, for tests that show a request never went out unencrypted.
enum class Transport { https, plain_http };

// An HTTPS server on 127.0.0.1 at a free port, serving scripted answers on its own thread until destroyed.
// Its certificate (for localhost and 127.0.0.1) is signed by a test authority that only `ca_file()` trusts.
// A path without an answer gets 404.
class HttpsServer {
public:
    explicit HttpsServer(Transport transport = Transport::https);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    void answer(const std::string& path, HttpsAnswer answer);

    // "https://localhost:<port>" (or "http://…"), and that followed by `path`.
    std::string base_url() const;
    std::string url(const std::string& path) const;
    const std::string& ca_file() const;

    // Every request received so far, oldest first.
    std::vector<ReceivedRequest> requests() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};
