#pragma once

#include <optional>
#include <string>

// The HTTPS services the program talks to.
struct Endpoints {
    std::string release_server = "https://static.rust-lang.org";
    std::string registry_api = "https://crates.io";
    std::string static_files = "https://static.crates.io";
    // A certificate authority to trust instead of the system's store.
    std::optional<std::string> ca_file;
};

// The services operations use; the public ones unless a test points them elsewhere.
const Endpoints& program_endpoints();
void set_program_endpoints(Endpoints endpoints);
