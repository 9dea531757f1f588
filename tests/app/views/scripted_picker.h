#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/folder_picker.h"

// Answers every "Browse..." with the folder given (none: cancelled) and remembers where each one was to start.
class ScriptedPicker final : public FolderPicker {
public:
    explicit ScriptedPicker(std::optional<std::string> answer) : answer_(std::move(answer)) {
        set_folder_picker(this);
    }
    ~ScriptedPicker() override { set_folder_picker(nullptr); }

    std::optional<std::string> pick_folder(const std::optional<std::string>& start_folder) override {
        start_folders.push_back(start_folder);
        return answer_;
    }

    std::vector<std::optional<std::string>> start_folders;

private:
    std::optional<std::string> answer_;
};
