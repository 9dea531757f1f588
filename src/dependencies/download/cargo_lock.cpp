#include "dependencies/download/cargo_lock.h"

// toml++ checks its parser's preconditions with assert(), and with NDEBUG turns them into promises to the
// optimiser (clang's __builtin_assume); text from outside breaks some of them. With this TOML_ASSERT and
// without NDEBUG they check nothing, and the parser goes on to report the error, as GCC's release builds
// do anyway. No other file includes toml++, so it is configured alike everywhere.
#pragma push_macro("NDEBUG")
#undef NDEBUG
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

#include <sstream>

#include "common/library_error_text.h"
#include "dependencies/download/toml_input_check.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/whole_file.h"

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

}  // namespace

Result<std::vector<LockEntry>> parse_cargo_lock(std::string_view text) {
    if (const auto problem = toml_input_problem(text)) {
        return std::unexpected("Could not parse Cargo.lock: " + *problem);
    }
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
    const auto bytes = read_whole_file(lock_file);
    if (!bytes) return std::unexpected("Could not read Cargo.lock: " + bytes.error());
    if (!is_valid_utf8(*bytes)) {
        return std::unexpected(std::string("Could not read Cargo.lock: stream did not contain valid UTF-8"));
    }
    return parse_cargo_lock(*bytes);
}
