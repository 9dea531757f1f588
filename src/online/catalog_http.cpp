/*
 * Creates an HTTP client for each catalog request, with no streaming limits, and fetches a
 * response body as text through that client.
 */
#include "online/catalog_http.h"

Result<HttpClient> catalog_http_client(const Endpoints& endpoints) {
    return HttpClient::create(HttpClientOptions{.user_agent = "Tolvane/1.0.2", .ca_file = endpoints.ca_file});
}

Result<std::string> fetch_text(const Endpoints& endpoints, const std::string& url, const QueryParameters& query) {
    // A failure to create the client is returned as the request's error.
    auto client = catalog_http_client(endpoints);
    if (!client) return std::unexpected(client.error());
    return client->get_text(url, query);
}
