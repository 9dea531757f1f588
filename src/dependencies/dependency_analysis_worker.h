#pragma once

#include <string>
#include <string_view>

#include "common/channel.h"
#include "common/result.h"
#include "dependencies/cargo_metadata.h"
#include "dependencies/dependency_analysis.h"

// Runs `cargo metadata --format-version 1 --locked` in the trimmed folder (blocking) and parses its output.
Result<CargoMetadata> load_cargo_metadata(std::string_view folder);

// The analysis thread's body: sends exactly one result, the analysis of the (already trimmed) folder or why
// there is none.
void dependency_analysis_worker(Sender<Result<DependencyAnalysis>> sender, std::string folder);
