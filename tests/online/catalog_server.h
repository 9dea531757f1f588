/*
 * Points the release server, registry API and static-file endpoints at one local test server and
 * trusts its CA file.
 */
#pragma once

#include "common/endpoints.h"
#include "support/https_server.h"

// Every service pointed at one local server.
inline Endpoints endpoints_of(const HttpsServer& server) {
    return Endpoints{.release_server = server.base_url(),
                     .registry_api = server.base_url(),
                     .static_files = server.base_url(),
                     .ca_file = server.ca_file()};
}
