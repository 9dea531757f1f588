#include "dependencies/dependency_analysis_worker.h"

#include <filesystem>
#include <utility>

#include "common/exit_code_text.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/utf8_path.h"

namespace {

// Standard error first, then standard output, then the exit code.
std::string failure_text(const CollectedOutput& output) {
    std::string text = decode_utf8_lossy_trimmed(output.stderr_bytes);
    if (text.empty()) text = decode_utf8_lossy_trimmed(output.stdout_bytes);
    if (text.empty()) {
        text = "cargo metadata failed with exit code " + optional_exit_code_text(output.status.code) + ".";
    }
    return text;
}

}  // namespace

Result<CargoMetadata> load_cargo_metadata(std::string_view folder) {
    const std::string trimmed(trim(folder));
    const std::filesystem::path project = path_from_utf8(trimmed);
    if (entry_kind(project) != EntryKind::Folder) {
        return std::unexpected("Project directory does not exist: " + std::string(folder));
    }
    if (entry_kind(project / "Cargo.toml") != EntryKind::RegularFile) {
        return std::unexpected("Selected directory does not contain Cargo.toml.");
    }
    const auto output = run_and_collect(ProcessSpec{
        .program = "cargo",
        .arguments = {"metadata", "--format-version", "1", "--locked"},
        .working_folder = trimmed,
    });
    if (!output) return std::unexpected("Could not start cargo metadata: " + output.error());
    if (!output->status.success()) return std::unexpected(failure_text(*output));
    return parse_cargo_metadata(output->stdout_bytes);
}

namespace {

// The parsed metadata is released before the result travels.
Result<DependencyAnalysis> analyse(std::string_view folder) {
    const auto metadata = load_cargo_metadata(folder);
    if (!metadata) return std::unexpected(metadata.error());
    return build_dependency_tree(*metadata);
}

}  // namespace

void dependency_analysis_worker(Sender<Result<DependencyAnalysis>> sender, std::string folder) {
    sender.send(analyse(folder));
}
