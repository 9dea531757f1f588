// Takes a screenshot of every view of the real program with realistic data from fake tools, and of the
// dependency tree of a 125-package project:
//   build/tests/window/tolvane_screenshots build/src/tolvane <output folder> [WIDTHxHEIGHT]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/fake_tools.h"
#include "support/generated_workspace.h"
#include "support/realistic_installation.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <tolvane> <output folder> [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    const char* system_path = std::getenv("PATH");
    const std::string path = system_path ? system_path : "/usr/bin:/bin";
    FakeTools tools;
    script_realistic_installation(tools);
    // The program starts in the project folder, which the Console and Dependencies views take as their
    // project; its name shows Latin, Cyrillic and CJK letters in the Project field.
    TempFolder project("prüfung-проверка-試験");
    write_file(project.path() / "Cargo.toml", "[package]\nname = \"member-0\"\n");
    const WorkspaceShape shape{
        .layers = 5, .packages_per_layer = 25, .dependencies_per_package = 4, .members = 3, .back_edges = 0};
    tools.on("cargo", {"metadata", "--format-version", "1", "--locked"})
        .out(cargo_metadata_json(generate_workspace(shape)));
    // Run in the console: a build's output with lines far wider than the window.
    std::string build_output;
    for (int i = 0; i < 60; ++i) {
        build_output += "   Compiling p" + std::to_string(i) + " v1.0." + std::to_string(i % 7) + "\n";
    }
    build_output += "error[E0308]: mismatched types: expected `Result<HashMap<String, Vec<PackageId>>, "
                    "MetadataError>`, found `Result<BTreeMap<String, Vec<PackageId>>, std::io::Error>` in "
                    "src/dependencies/analysis.rs:128:17 while checking the call to build_dependency_tree\n";
    build_output += R"({"reason":"compiler-message","package_id":"path+file:///home/user/proj#0.1.0",)"
                    R"("manifest_path":"/home/user/proj/Cargo.toml","target":{"kind":["bin"]}})" "\n";
    tools.on_any("build-log").out(build_output).exit(101);
    // The shooting script needs the system's programs; only Tolvane gets the fake tools.
    setenv("PATH", path.c_str(), 1);
    setenv("TOLVANE_FAKE_PATH", tools.folder().c_str(), 1);
    // The script runs in the project folder, so the paths it is given must not depend on this one's.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t i = 0; i < 2; ++i) arguments[i] = std::filesystem::absolute(arguments[i]).string();
    auto script = start_process(ProcessSpec{
        .program = TOLVANE_SCREENSHOT_SCRIPT,
        .arguments = arguments,
        .working_folder = project.path().string(),
        .stdin_mode = StreamMode::Null,
        .stdout_mode = StreamMode::Inherit,
        .stderr_mode = StreamMode::Inherit,
    });
    if (!script) {
        std::fprintf(stderr, "%s\n", script.error().c_str());
        return 1;
    }
    const auto status = script->wait();
    return status && status->success() ? 0 : 1;
}
