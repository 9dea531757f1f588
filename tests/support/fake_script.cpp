#include "support/fake_script.h"

#include <charconv>
#include <fstream>

#include "platform/utf8_path.h"

namespace fake_script {
namespace {

std::string to_hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

std::optional<std::string> from_hex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::optional<int> to_int(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits at every blank, keeping empty fields: an empty argument is an empty hex field.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t blank; (blank = line.find(' ', start)) != std::string_view::npos; start = blank + 1) {
        parts.push_back(line.substr(start, blank - start));
    }
    parts.push_back(line.substr(start));
    return parts;
}

std::optional<std::vector<std::string>> from_hex_fields(const std::vector<std::string_view>& hex_fields,
                                                        std::size_t first) {
    std::vector<std::string> values;
    for (std::size_t i = first; i < hex_fields.size(); ++i) {
        auto value = from_hex(hex_fields[i]);
        if (!value) return std::nullopt;
        values.push_back(std::move(*value));
    }
    return values;
}

std::string step_line(const Step& step) {
    switch (step.kind) {
    case Step::Kind::Out: return "out " + to_hex(step.text);
    case Step::Kind::Err: return "err " + to_hex(step.text);
    case Step::Kind::Flood: return "flood " + to_hex(step.text);
    case Step::Kind::Sleep: return "sleep " + std::to_string(step.number);
    case Step::Kind::EchoStdin: return "echo " + to_hex(step.text);
    case Step::Kind::ReadStdin: return "read " + std::to_string(step.number);
    case Step::Kind::Hang: return "hang";
    case Step::Kind::RecordProcessId: return "pid";
    case Step::Kind::Start: return "start " + to_hex(step.text);
    case Step::Kind::WaitForFile: return "await " + to_hex(step.text);
    case Step::Kind::AcceptOutputs: return "accept";
    case Step::Kind::LendOutputs: return "lend " + to_hex(step.text);
    }
    return {};
}

std::optional<Step> read_step(const std::vector<std::string_view>& parts) {
    const std::string_view keyword = parts[0];
    if (keyword == "hang" && parts.size() == 1) return Step{.kind = Step::Kind::Hang};
    if (keyword == "pid" && parts.size() == 1) return Step{.kind = Step::Kind::RecordProcessId};
    if (keyword == "accept" && parts.size() == 1) return Step{.kind = Step::Kind::AcceptOutputs};
    if (parts.size() != 2) return std::nullopt;
    if (keyword == "sleep" || keyword == "read") {
        auto number = to_int(parts[1]);
        if (!number) return std::nullopt;
        return Step{.kind = keyword == "sleep" ? Step::Kind::Sleep : Step::Kind::ReadStdin, .number = *number};
    }
    auto text = from_hex(parts[1]);
    if (!text) return std::nullopt;
    if (keyword == "out") return Step{.kind = Step::Kind::Out, .text = std::move(*text)};
    if (keyword == "err") return Step{.kind = Step::Kind::Err, .text = std::move(*text)};
    if (keyword == "flood") return Step{.kind = Step::Kind::Flood, .text = std::move(*text)};
    if (keyword == "echo") return Step{.kind = Step::Kind::EchoStdin, .text = std::move(*text)};
    if (keyword == "start") return Step{.kind = Step::Kind::Start, .text = std::move(*text)};
    if (keyword == "await") return Step{.kind = Step::Kind::WaitForFile, .text = std::move(*text)};
    if (keyword == "lend") return Step{.kind = Step::Kind::LendOutputs, .text = std::move(*text)};
    return std::nullopt;
}

}  // namespace

std::filesystem::path script_path(const std::filesystem::path& folder, std::string_view tool) {
    return folder / path_from_utf8(std::string(tool) + ".fake");
}

std::filesystem::path process_ids_path(const std::filesystem::path& folder, std::string_view tool) {
    return folder / path_from_utf8(std::string(tool) + ".pids");
}

std::vector<std::uint64_t> read_process_ids(const std::filesystem::path& folder, std::string_view tool) {
    std::vector<std::uint64_t> ids;
    std::ifstream log(process_ids_path(folder, tool), std::ios::binary);
    // A line without its line end is still being written.
    for (std::string line; std::getline(log, line) && !log.eof();) {
        std::uint64_t id = 0;
        auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        if (error != std::errc() || end != line.data() + line.size()) break;
        ids.push_back(id);
    }
    return ids;
}

// Each behaviour starts with "exact <hex argument>..." or "any", then one line per step and "exit <code>".
std::string write_script(const std::vector<Behaviour>& behaviours) {
    std::string text;
    for (const Behaviour& behaviour : behaviours) {
        if (behaviour.arguments) {
            text += "exact";
            for (const std::string& argument : *behaviour.arguments) text += ' ' + to_hex(argument);
        } else {
            text += "any";
        }
        text += '\n';
        for (const Step& step : behaviour.steps) text += step_line(step) + '\n';
        text += "exit " + std::to_string(behaviour.exit_code) + '\n';
    }
    return text;
}

std::optional<std::vector<Behaviour>> read_script(std::string_view text) {
    std::vector<Behaviour> behaviours;
    bool ended = true;
    while (!text.empty()) {
        const std::size_t line_end = text.find('\n');
        if (line_end == std::string_view::npos) return std::nullopt;
        const auto parts = fields(text.substr(0, line_end));
        text.remove_prefix(line_end + 1);
        const std::string_view keyword = parts[0];
        if (keyword == "exact" || keyword == "any") {
            if (!ended) return std::nullopt;
            Behaviour behaviour;
            if (keyword == "exact") {
                behaviour.arguments = from_hex_fields(parts, 1);
                if (!behaviour.arguments) return std::nullopt;
            } else if (parts.size() != 1) {
                return std::nullopt;
            }
            behaviours.push_back(std::move(behaviour));
            ended = false;
        } else if (ended) {
            return std::nullopt;
        } else if (keyword == "exit") {
            auto code = parts.size() == 2 ? to_int(parts[1]) : std::nullopt;
            if (!code) return std::nullopt;
            behaviours.back().exit_code = *code;
            ended = true;
        } else {
            auto step = read_step(parts);
            if (!step) return std::nullopt;
            behaviours.back().steps.push_back(std::move(*step));
        }
    }
    if (!ended) return std::nullopt;
    return behaviours;
}

// "<hex folder> <hex tool> <hex argument>...".
std::string write_call(const Call& call) {
    std::string line = to_hex(utf8_from_path(call.folder)) + ' ' + to_hex(call.tool);
    for (const std::string& argument : call.arguments) line += ' ' + to_hex(argument);
    return line + '\n';
}

std::optional<Call> read_call(std::string_view line) {
    const auto parts = fields(line);
    if (parts.size() < 2) return std::nullopt;
    auto folder = from_hex(parts[0]);
    auto tool = from_hex(parts[1]);
    auto arguments = from_hex_fields(parts, 2);
    if (!folder || !tool || !arguments) return std::nullopt;
    return Call{.tool = std::move(*tool), .arguments = std::move(*arguments), .folder = path_from_utf8(*folder)};
}

}  // namespace fake_script
