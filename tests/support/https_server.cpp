#include "support/https_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

// Minted once per test process into a temporary folder that is removed at exit.
struct TestCertificates {
    std::filesystem::path folder;
    std::string ca_file;
    std::string certificate_file;
    std::string key_file;
    std::string error;

    TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;
    ~TestCertificates() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

constexpr const char* openssl_config = R"(
[req]
distinguished_name = name
prompt = no
[name]
CN = Tolvane Test
[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
authorityKeyIdentifier = keyid
)";

std::string shell_quoted(const std::filesystem::path& path) {
    std::string text = "'";
    for (const char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

std::string read_whole(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TestCertificates::TestCertificates() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-https-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "could not create a folder for the test certificates";
        return;
    }
    folder = pattern;
    ca_file = (folder / "ca.pem").string();
    certificate_file = (folder / "server.pem").string();
    key_file = (folder / "server.key").string();
    std::ofstream(folder / "openssl.cnf") << openssl_config;

    const std::string config = shell_quoted(folder / "openssl.cnf");
    const std::string new_key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string commands[] = {
        "openssl req -x509 -config " + config + " -extensions authority -days 30 -subj '/CN=Tolvane Test CA'" +
            new_key + " -keyout " + shell_quoted(folder / "ca.key") + " -out " + shell_quoted(ca_file),
        "openssl req -new -config " + config + " -subj '/CN=localhost'" + new_key + " -keyout " +
            shell_quoted(key_file) + " -out " + shell_quoted(folder / "server.csr"),
        "openssl x509 -req -in " + shell_quoted(folder / "server.csr") + " -CA " + shell_quoted(ca_file) +
            " -CAkey " + shell_quoted(folder / "ca.key") + " -set_serial 2 -days 30 -extfile " + config +
            " -extensions server -out " + shell_quoted(certificate_file),
    };
    const std::filesystem::path log = folder / "openssl.log";
    for (const std::string& command : commands) {
        // The system's PATH, not the test's: tests may have narrowed PATH to their fake tools.
        const std::string run = "PATH=/usr/local/bin:/usr/bin:/bin " + command + " >" + shell_quoted(log) + " 2>&1";
        if (std::system(run.c_str()) != 0) {
            error = "minting the test certificates failed: " + command + "\n" + read_whole(log);
            return;
        }
    }
}

const TestCertificates& test_certificates() {
    static const TestCertificates certificates;
    return certificates;
}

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

    State()
        : server(test_certificates().certificate_file.c_str(), test_certificates().key_file.c_str()) {}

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
    // Writing to a connection the client has dropped must be an error, not the end of the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (!test_certificates().error.empty()) {
        ADD_FAILURE() << test_certificates().error;
        return;
    }
    httplib::SSLServer& server = state_->server;
    // One request per connection, so a client that keeps its connection cannot delay the shutdown.
    server.set_keep_alive_max_count(1);
    server.Get(".*", [state = state_.get()](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    });
    const int port = server.is_valid() ? server.bind_to_any_port("127.0.0.1") : -1;
    if (port <= 0) {
        ADD_FAILURE() << "the test HTTPS server could not start";
        return;
    }
    state_->base_url = "https://127.0.0.1:" + std::to_string(port);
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

const std::string& HttpsServer::ca_file() const { return test_certificates().ca_file; }

std::vector<ReceivedRequest> HttpsServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}
