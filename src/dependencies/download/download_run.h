#pragma once

#include <string>
#include <string_view>

#include "common/endpoints.h"
#include "common/result.h"
#include "dependencies/download/download_records.h"

// Fetches, verifies and unpacks every crates.io package of folder/Cargo.lock into folder/dependencies,
// skipping every other entry. Fails with a run-level error text before any progress record is sent;
// once the package loop starts it always returns the summary. The progress sender is released on return.
Result<DownloadSummary> download_dependencies(std::string_view project_folder, ProgressSender progress,
                                              const Endpoints& endpoints);

// The body of the run's detached worker thread: runs `download_dependencies` and sends its result,
// discarding it when the receiver is gone.
void dependency_download_worker(const Endpoints& endpoints, ProgressSender progress, DownloadResultSender result,
                                std::string project_folder);
