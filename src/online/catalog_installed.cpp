/*
 * Decides whether an online catalog row counts as installed by matching it against the names of
 * installed toolchains, targets or tools.
 */
#include "online/catalog_installed.h"

#include <algorithm>

bool is_toolchain_installed(std::string_view name, const std::vector<ToolchainEntry>& installed) {
    return std::ranges::any_of(installed, [name](const ToolchainEntry& entry) {
        const std::string_view installed_name = entry.name;
        // For example, "stable" matches "stable" and "stable-x86_64-unknown-linux-gnu", but not
        // "stable2".
        return installed_name.starts_with(name) &&
               (installed_name.size() == name.size() || installed_name[name.size()] == '-');
    });
}

bool is_name_installed(std::string_view name, const std::vector<std::string>& installed) {
    return std::ranges::find(installed, name) != installed.end();
}
