#pragma once

#include "app/operation_message.h"
#include "common/endpoints.h"
#include "common/result.h"
#include "platform/http_client.h"

struct AppState;

Result<HttpClient> installer_http_client(const Endpoints& endpoints);

// Downloads the rustup installer, verifies it against its published SHA-256 and runs it
// unattended, reporting each step as an output line.
CommandOutcome install_rustup(const OperationSender& sender, const Endpoints& endpoints);

void rustup_install_worker(const Endpoints& endpoints, OperationSender sender);

// "Install Rust": starts the "Installing Rust" operation unless one is running.
void install_rust(AppState& state);
