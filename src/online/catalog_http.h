#pragma once

#include <string>

#include "common/endpoints.h"
#include "common/result.h"
#include "platform/http_client.h"

// A new client for each catalog request, trusting the endpoints' CA file when they name one.
Result<HttpClient> catalog_http_client(const Endpoints& endpoints);

// GET of `url` (the query form-encoded) with a new catalog client; the body as text.
Result<std::string> fetch_text(const Endpoints& endpoints, const std::string& url, const QueryParameters& query = {});
