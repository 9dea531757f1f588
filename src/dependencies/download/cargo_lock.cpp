#include "dependencies/download/cargo_lock.h"

#include <toml++/toml.h>

#include <array>
#include <sstream>

#include "common/library_error_text.h"
#include "platform/file_system.h"
#include "platform/plain_file.h"
#include "platform/text.h"

namespace {

std::string string_member(const toml::table* element, std::string_view key) {
    if (element == nullptr) return {};
    const toml::value<std::string>* value = element->get_as<std::string>(key);
    return value != nullptr ? value->get() : std::string{};
}

LockEntry lock_entry(const toml::node& node) {
    const toml::table* element = node.as_table();
    LockEntry entry{.package = {.name = string_member(element, "name"),
                                .version = string_member(element, "version"),
                                .checksum = string_member(element, "checksum")}};
    if (element != nullptr) {
        if (const auto* source = element->get_as<std::string>("source")) entry.source = source->get();
    }
    return entry;
}

std::string parse_error_text(const toml::parse_error& error) {
    const toml::source_position& at = error.source().begin;
    std::ostringstream text;
    text << library_error_text(error) << " at line " << at.line << ", column " << at.column;
    return text.str();
}

Result<std::string> read_bytes(const std::filesystem::path& path) {
    auto file = InputFile::open(path);
    if (!file) return std::unexpected(file.error());
    std::string bytes;
    bytes.reserve(file->size());
    std::array<char, 65536> buffer;
    while (true) {
        const auto count = file->read(buffer);
        if (!count) return std::unexpected(count.error());
        if (*count == 0) return bytes;
        bytes.append(buffer.data(), *count);
    }
}

}  // namespace

Result<std::vector<LockEntry>> parse_cargo_lock(std::string_view text) {
    toml::table document;
    try {
        document = toml::parse(text);
    } catch (const toml::parse_error& error) {
        return std::unexpected("Could not parse Cargo.lock: " + parse_error_text(error));
    }
    const toml::array* packages = document["package"].as_array();
    if (packages == nullptr) return std::unexpected(std::string("Cargo.lock does not contain a package list."));
    std::vector<LockEntry> entries;
    entries.reserve(packages->size());
    for (const toml::node& node : *packages) entries.push_back(lock_entry(node));
    return entries;
}

Result<std::vector<LockEntry>> read_cargo_lock(const std::filesystem::path& lock_file) {
    if (entry_kind(lock_file) != EntryKind::RegularFile) {
        return std::unexpected(std::string("Cargo.lock was not found in the selected project."));
    }
    const auto bytes = read_bytes(lock_file);
    if (!bytes) return std::unexpected("Could not read Cargo.lock: " + bytes.error());
    if (!is_valid_utf8(*bytes)) {
        return std::unexpected(std::string("Could not read Cargo.lock: stream did not contain valid UTF-8"));
    }
    return parse_cargo_lock(*bytes);
}
