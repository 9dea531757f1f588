#include "common/endpoints.h"

namespace {

// Read and written on the user-interface thread only; workers get copies.
Endpoints g_endpoints;

}  // namespace

const Endpoints& program_endpoints() { return g_endpoints; }

void set_program_endpoints(Endpoints endpoints) { g_endpoints = std::move(endpoints); }
