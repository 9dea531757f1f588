#include "platform/folder_picker.h"

#include <filesystem>

#include "platform/current_folder.h"
#include "platform/text.h"
#include "platform/utf8_path.h"

namespace {

FolderPicker* replacement_picker = nullptr;

}  // namespace

FolderPicker& folder_picker() { return replacement_picker ? *replacement_picker : native_folder_picker(); }

void set_folder_picker(FolderPicker* picker) { replacement_picker = picker; }

std::optional<std::string> picker_start_folder(std::string_view folder) {
    const std::string trimmed(trim(folder));
    std::error_code error;
    if (!trimmed.empty() && std::filesystem::is_directory(path_from_utf8(trimmed), error)) return trimmed;
    std::string current = current_folder_text();
    if (current.empty()) return std::nullopt;
    return current;
}
