#pragma once

#include <optional>
#include <string>
#include <string_view>

// The native folder picker, behind an interface so tests can give the answer.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    // Blocks until the user closes the picker. The chosen folder as UTF-8 (invalid parts replaced by
    // U+FFFD); absent when cancelled or when no picker can be shown.
    virtual std::optional<std::string> pick_folder(const std::optional<std::string>& start_folder) = 0;
};

// The picker the program uses: the native one unless a test has put its own in place.
FolderPicker& folder_picker();
// Puts `picker` in place of the native one (tests); null restores the native one.
void set_folder_picker(FolderPicker* picker);

// The native picker itself: zenity, else kdialog.
FolderPicker& native_folder_picker();

// Where a picker opens: the trimmed `folder` when it names an existing folder, else the current
// folder; absent when neither is known.
std::optional<std::string> picker_start_folder(std::string_view folder);
