#include "support/https_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Minted by the build (tests/support/make_test_certificates.sh).
std::string certificate_path(const char* name) { return std::string(TOLVANE_TEST_CERTIFICATES) + "/" + name; }

const std::string test_ca_file = certificate_path("ca.pem");

constexpr std::size_t piece_size = 16 * 1024;

// Writes the next piece of the body up to `end`; reaching an `end` short of the body drops the connection.
bool write_piece(const std::string& body, std::size_t end, std::size_t offset, httplib::DataSink& sink) {
    if (offset >= end) {
        if (end < body.size()) return false;
        sink.done();
        return true;
    }
    return sink.write(body.data() + offset, std::min(piece_size, end - offset));
}

}  // namespace

struct HttpsServer::State {
    httplib::SSLServer server;
    std::thread thread;
    std::string base_url;

    mutable std::mutex mutex;
    std::condition_variable stopping_changed;
    bool stopping = false;
    std::map<std::string, HttpsAnswer> answers;
    std::vector<ReceivedRequest> requests;

    State() : server(certificate_path("server.pem").c_str(), certificate_path("server.key").c_str()) {}

    void handle(const httplib::Request& request, httplib::Response& response);
};

void HttpsServer::State::handle(const httplib::Request& request, httplib::Response& response) {
    const std::size_t mark = request.target.find('?');
    std::optional<HttpsAnswer> scripted;
    {
        std::unique_lock lock(mutex);
        requests.push_back({
            .path = request.path,
            .query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1),
            .user_agent = request.get_header_value("User-Agent"),
        });
        if (const auto found = answers.find(request.path); found != answers.end()) scripted = found->second;
        // Waking early on shutdown keeps a long delay from holding up the destructor.
        if (scripted) stopping_changed.wait_for(lock, scripted->delay, [this] { return stopping; });
    }
    if (!scripted) {
        response.status = 404;
        response.set_content("no answer scripted for " + request.path, "text/plain");
        return;
    }
    response.status = scripted->status;
    if (scripted->location) response.set_header("Location", *scripted->location);
    if (scripted->declare_length && !scripted->cut_after) {
        response.set_content(scripted->body, scripted->content_type);
        return;
    }
    auto body = std::make_shared<const std::string>(std::move(scripted->body));
    const std::size_t end = std::min(scripted->cut_after.value_or(body->size()), body->size());
    if (scripted->declare_length) {
        response.set_content_provider(body->size(), scripted->content_type,
                                      [body, end](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return write_piece(*body, end, offset, sink);
                                      });
    } else {
        response.set_chunked_content_provider(scripted->content_type,
                                              [body, end](std::size_t offset, httplib::DataSink& sink) {
                                                  return write_piece(*body, end, offset, sink);
                                              });
    }
}

HttpsServer::HttpsServer() : state_(std::make_unique<State>()) {
#ifdef SIGPIPE
    // Writing to a connection the client has dropped must be an error, not the end of the test process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    httplib::SSLServer& server = state_->server;
    // One request per connection, so a client that keeps its connection cannot delay the shutdown.
    server.set_keep_alive_max_count(1);
    server.Get(".*", [state = state_.get()](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    });
    const int port = server.is_valid() ? server.bind_to_any_port("127.0.0.1") : -1;
    if (port <= 0) {
        ADD_FAILURE() << "the test HTTPS server could not start (certificates in " << TOLVANE_TEST_CERTIFICATES << ")";
        return;
    }
    // A name, not the address: Schannel matches a certificate's names only.
    state_->base_url = "https://localhost:" + std::to_string(port);
    state_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() does nothing until the accept loop runs.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsServer::~HttpsServer() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopping_changed.notify_all();
    if (state_->thread.joinable()) {
        state_->server.stop();
        state_->thread.join();
    }
}

void HttpsServer::answer(const std::string& path, HttpsAnswer answer) {
    std::lock_guard lock(state_->mutex);
    state_->answers[path] = std::move(answer);
}

std::string HttpsServer::base_url() const { return state_->base_url; }

std::string HttpsServer::url(const std::string& path) const { return state_->base_url + path; }

const std::string& HttpsServer::ca_file() const { return test_ca_file; }

std::vector<ReceivedRequest> HttpsServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}
