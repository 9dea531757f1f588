#pragma once

// The bodies of the Online Catalog's loading operations. Each sends its list (also an empty
// one) and then Finished, or on failure only Finished with the error text.

#include <string>

#include "app/operation_message.h"
#include "common/endpoints.h"

void online_toolchains_worker(const Endpoints& endpoints, OperationSender sender);
void stable_targets_worker(const Endpoints& endpoints, OperationSender sender);
void beta_targets_worker(const Endpoints& endpoints, OperationSender sender);
void nightly_targets_worker(const Endpoints& endpoints, OperationSender sender);
void crate_search_worker(const Endpoints& endpoints, std::string query, OperationSender sender);
