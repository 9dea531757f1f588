#include "platform/archive_unpack_target.h"

Result<const FolderHandle*> UnpackTarget::parent_of(const std::vector<std::string_view>& components) {
    const std::size_t levels = components.empty() ? 0 : components.size() - 1;
    std::size_t kept = 0;
    while (kept < entered_.size() && kept < levels && entered_[kept].first == components[kept]) ++kept;
    // Closed innermost first, as they were opened.
    while (entered_.size() > kept) entered_.pop_back();
    for (std::size_t level = kept; level < levels; ++level) {
        const FolderHandle& outer = entered_.empty() ? root_ : entered_.back().second;
        auto folder = outer.open_or_create_folder(components[level]);
        if (!folder) return std::unexpected(folder.error());
        entered_.emplace_back(std::string(components[level]), std::move(*folder));
    }
    return entered_.empty() ? &root_ : &entered_.back().second;
}

Result<void> UnpackTarget::make_folder(const std::vector<std::string_view>& components, unsigned mode) {
    const auto parent = parent_of(components);
    if (!parent) return std::unexpected(parent.error());
    if (components.empty()) return {};
    const std::string_view name = components.back();
    if (auto made = (*parent)->create_folder(name, mode); !made && (*parent)->kind_of(name) != EntryKind::Folder) {
        return std::unexpected(made.error());
    }
    return {};
}

Result<OutputFile> UnpackTarget::create_file(const std::vector<std::string_view>& components, unsigned mode) {
    const auto parent = parent_of(components);
    if (!parent) return std::unexpected(parent.error());
    const FolderHandle& folder = **parent;
    const std::string_view name = components.back();
    auto file = folder.create_file(name, mode);
    if (file || folder.kind_of(name) != EntryKind::RegularFile) return file;
    if (auto removed = folder.remove_file(name); !removed) return std::unexpected(removed.error());
    return folder.create_file(name, mode);
}
