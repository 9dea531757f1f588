#include "dependencies/download/download_records.h"

std::string lock_entry_label(std::string_view name, std::string_view version) {
    std::string label;
    label.reserve(name.size() + 1 + version.size());
    label.append(name).append(" ").append(version);
    return label;
}
