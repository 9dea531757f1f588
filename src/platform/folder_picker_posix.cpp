#include "platform/folder_picker.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/exit_code_text.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/utf8_path.h"

namespace {

constexpr std::string_view kProgramNotFound = "program not found";

struct PickerCommand {
    std::string program;
    std::vector<std::string> arguments;
};

std::vector<PickerCommand> picker_commands(const std::optional<std::string>& start_folder) {
    PickerCommand zenity{"zenity", {"--file-selection", "--directory"}};
    PickerCommand kdialog{"kdialog", {"--getexistingdirectory"}};
    if (start_folder) {
        // The trailing "/" opens the folder itself rather than selecting it in its parent.
        zenity.arguments.push_back("--filename=" + *start_folder + "/");
        // Absolute, so a folder whose name starts with "-" cannot be read as an option.
        std::error_code error;
        const auto absolute = std::filesystem::absolute(path_from_utf8(*start_folder), error);
        if (!error) kdialog.arguments.push_back(utf8_from_path(absolute));
    }
    return {std::move(zenity), std::move(kdialog)};
}

std::string without_line_end(std::string text) {
    if (text.ends_with('\n')) text.pop_back();
    if (text.ends_with('\r')) text.pop_back();
    return text;
}

class NativeFolderPicker final : public FolderPicker {
public:
    std::optional<std::string> pick_folder(const std::optional<std::string>& start_folder) override {
        for (const auto& command : picker_commands(start_folder)) {
            const auto picked = run_and_collect(ProcessSpec{.program = command.program, .arguments = command.arguments});
            if (!picked && picked.error() == kProgramNotFound) continue;
            if (!picked) {
                std::fprintf(stderr, "Could not run %s: %s\n", command.program.c_str(), picked.error().c_str());
                return std::nullopt;
            }
            // Exit code 1 is the user's cancel.
            if (picked->status.code == 1) return std::nullopt;
            if (!picked->status.success()) {
                std::fprintf(stderr, "%s failed with exit code %s\n", command.program.c_str(),
                             optional_exit_code_text(picked->status.code).c_str());
                return std::nullopt;
            }
            auto folder = without_line_end(decode_utf8_lossy(picked->stdout_bytes));
            if (folder.empty()) return std::nullopt;
            return folder;
        }
        std::fprintf(stderr, "No folder picker found: install zenity or kdialog to browse for a folder.\n");
        return std::nullopt;
    }
};

}  // namespace

FolderPicker& native_folder_picker() {
    static NativeFolderPicker picker;
    return picker;
}
