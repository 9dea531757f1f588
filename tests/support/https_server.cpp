/*
 * Runs a cpp-httplib server, TLS or plain, on its own thread and answers each GET from answers
 * scripted by the test. The test thread and the handler threads share one State, with its mutex
 * guarding the answers, the received requests and the stopping flag. handle records each request
 * and copies the answer matching its path. For shaped bodies it hands a BodySending to a content
 * provider that writes piece by piece. The destructor first sets stopping and wakes every waiting
 * handler, then stops the server and joins its thread.
 */
#include "support/https_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

// Minted by the build (tests/support/make_test_certificates.sh).
std::string certificate_path(const char* name) { return std::string(TOLVANE_TEST_CERTIFICATES) + "/" + name; }

// Built once; ca_file hands out a reference to it.
const std::string test_ca_file = certificate_path("ca.pem");

// A certificate or key that fails to load is caught by the is_valid check in the constructor.
std::unique_ptr<httplib::Server> make_server(Transport transport) {
    if (transport == Transport::plain_http) return std::make_unique<httplib::Server>();
    return std::make_unique<httplib::SSLServer>(certificate_path("server.pem").c_str(),
                                                certificate_path("server.key").c_str());
}

}  // namespace

// Server, thread and base_url are set only in the constructor; everything below the mutex is
// guarded by it.
struct HttpsServer::State {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::string base_url;

    mutable std::mutex mutex;
    std::condition_variable stopping_changed;
    bool stopping = false;
    std::map<std::string, HttpsAnswer> answers;
    std::vector<ReceivedRequest> requests;

    explicit State(Transport transport) : server(make_server(transport)) {}

    void handle(const httplib::Request& request, httplib::Response& response);
    // Both wake early on shutdown, so that no answer holds up the destructor; false when shutting down.
    bool wait(std::chrono::milliseconds time);
    bool wait_for_shutdown();
};

// wait_for reports true when stopping became true, so this returns true only after the full time
// passed undisturbed; e.g. a 200 ms pause with shutdown at 50 ms returns false at 50 ms.
bool HttpsServer::State::wait(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex);
    return !stopping_changed.wait_for(lock, time, [this] { return stopping; });
}

// Always false, so a stalled writer drops its connection once shutdown comes.
bool HttpsServer::State::wait_for_shutdown() {
    std::unique_lock lock(mutex);
    stopping_changed.wait(lock, [this] { return stopping; });
    return false;
}

namespace {

// How the body of one answer goes out: in pieces, perhaps with pauses, perhaps ending early or never.
struct BodySending {
    HttpsServer::State* state;
    std::string body;
    std::size_t end;  // short of the body's size, the connection is dropped there
    std::optional<std::size_t> stall_after;
    bool endless;
    std::size_t piece_size;
    std::chrono::milliseconds pause;

    // Writes the next piece from `offset`; false drops the connection, as does a write the client no
    // longer takes.
    bool write_piece(std::size_t offset, httplib::DataSink& sink) const {
        // The stall check comes first, and piece_at clips pieces so the offset lands exactly on
        // stall_after. E.g. body 100, pieces 16, stall_after 40 sends 16, 16 and 8 bytes, then
        // holds.
        if (stall_after && offset >= *stall_after) return state->wait_for_shutdown();
        // An endless body never finishes; a cut body ends by dropping the connection instead of
        // signalling done.
        if (offset >= end && !endless) {
            if (end < body.size()) return false;
            sink.done();
            return true;
        }
        // No pause before the first piece; a shutdown during the pause drops the connection.
        if (offset > 0 && pause > std::chrono::milliseconds(0) && !state->wait(pause)) return false;
        const std::string_view piece = piece_at(offset);
        return sink.write(piece.data(), piece.size());
    }

    std::string_view piece_at(std::size_t offset) const {
        // The offset modulo the size restarts the body. E.g. a 10-byte body with pieces of 4 sends
        // 4, 4 and 2 bytes, then offset 10 starts again at 0.
        if (endless) return std::string_view(body).substr(offset % body.size(), piece_size);
        const std::size_t limit = stall_after ? std::min(end, *stall_after) : end;
        // The checks in write_piece keep offset below limit here.
        return std::string_view(body).substr(offset, std::min(piece_size, limit - offset));
    }
};

}  // namespace

void HttpsServer::State::handle(const httplib::Request& request, httplib::Response& response) {
    // The query is cut from the raw target so it stays as sent, not decoded.
    const std::size_t mark = request.target.find('?');
    std::optional<HttpsAnswer> scripted;
    {
        std::lock_guard lock(mutex);
        // Recorded before the lookup, so requests answered with 404 are listed too.
        requests.push_back({
            .path = request.path,
            .query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1),
            .user_agent = request.get_header_value("User-Agent"),
        });
        // Copied under the lock, so a later answer() for the same path cannot change a response
        // being sent.
        if (const auto found = answers.find(request.path); found != answers.end()) scripted = found->second;
    }
    if (!scripted) {
        response.status = 404;
        response.set_content("no answer scripted for " + request.path, "text/plain");
        return;
    }
    // The result is ignored: on shutdown the delay just ends early.
    wait(scripted->delay);
    response.status = scripted->status;
    if (scripted->location) response.set_header("Location", *scripted->location);
    // Any of these needs a content provider. A declared_length alone also counts, so the declared
    // size is used.
    const bool shaped = scripted->cut_after || scripted->stall_after || scripted->declared_length ||
                        scripted->endless || scripted->pause_between_pieces > std::chrono::milliseconds(0);
    // The plain case sends the whole body with its true length.
    if (scripted->declare_length && !shaped) {
        response.set_content(scripted->body, scripted->content_type);
        return;
    }
    const std::size_t size = scripted->body.size();
    // Shared so the copied provider lambdas keep the body alive after handle returns.
    auto sending = std::make_shared<const BodySending>(BodySending{
        .state = this,
        .body = std::move(scripted->body),
        .end = std::min(scripted->cut_after.value_or(size), size),
        .stall_after = scripted->stall_after,
        .endless = scripted->endless,
        .piece_size = scripted->piece_size,
        .pause = scripted->pause_between_pieces,
    });
    // endless wins over declare_length and always goes chunked. A declared length above what is
    // sent, with stall_after, leaves the client waiting for bytes that never come.
    if (scripted->declare_length && !scripted->endless) {
        response.set_content_provider(scripted->declared_length.value_or(size), scripted->content_type,
                                      [sending](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return sending->write_piece(offset, sink);
                                      });
    } else {
        response.set_chunked_content_provider(scripted->content_type,
                                              [sending](std::size_t offset, httplib::DataSink& sink) {
                                                  return sending->write_piece(offset, sink);
                                              });
    }
}

HttpsServer::HttpsServer(Transport transport) : state_(std::make_unique<State>(transport)) {
#ifdef SIGPIPE
    // Writing to a connection the client has dropped must be an error, not the end of the test process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    httplib::Server& server = *state_->server;
    // One request per connection, so a client that keeps its connection cannot delay the shutdown.
    server.set_keep_alive_max_count(1);
    // The pattern matches every path. The raw State pointer stays valid because State owns the
    // server and outlives its thread.
    server.Get(".*", [state = state_.get()](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    });
    const int port = server.is_valid() ? server.bind_to_any_port("127.0.0.1") : -1;
    // On failure no thread starts and base_url stays empty; the destructor's joinable check then
    // skips stop and join.
    if (port <= 0) {
        ADD_FAILURE() << "the test HTTPS server could not start (certificates in " << TOLVANE_TEST_CERTIFICATES << ")";
        return;
    }
    // A name, not the address: Schannel matches a certificate's names only.
    const char* scheme = transport == Transport::https ? "https" : "http";
    state_->base_url = std::string(scheme) + "://localhost:" + std::to_string(port);
    state_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() does nothing until the accept loop runs.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping is set and announced before stop(), so handlers in wait or wait_for_shutdown return
// false and give up their connections rather than hold up the join.
HttpsServer::~HttpsServer() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopping_changed.notify_all();
    if (state_->thread.joinable()) {
        state_->server->stop();
        state_->thread.join();
    }
}

// Replaces any earlier answer for the path; requests already being served keep their copy.
void HttpsServer::answer(const std::string& path, HttpsAnswer answer) {
    std::lock_guard lock(state_->mutex);
    state_->answers[path] = std::move(answer);
}

std::string HttpsServer::base_url() const { return state_->base_url; }

std::string HttpsServer::url(const std::string& path) const { return state_->base_url + path; }

const std::string& HttpsServer::ca_file() const { return test_ca_file; }

// A copy taken under the lock, since the server thread may be appending meanwhile.
std::vector<ReceivedRequest> HttpsServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}
