#include "shell/app_ron.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace shell {
namespace {

void write_string(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[12];
                    std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A reader for the subset of RON that write_app_ron produces.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool at_end() {
        skip_space();
        return pos_ == text_.size();
    }

    bool take(char expected) {
        skip_space();
        if (pos_ < text_.size() && text_[pos_] == expected) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::optional<std::string_view> identifier() {
        skip_space();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
            ++pos_;
        }
        if (pos_ == start) return std::nullopt;
        return text_.substr(start, pos_ - start);
    }

    // A positive finite number, with or without a fraction.
    std::optional<float> positive_number() {
        skip_space();
        float value = 0.0f;
        const auto [end, error] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
        if (error != std::errc() || !std::isfinite(value) || value <= 0.0f) return std::nullopt;
        pos_ = static_cast<std::size_t>(end - text_.data());
        return value;
    }

    std::optional<int> integer() {
        skip_space();
        int value = 0;
        const auto [end, error] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
        if (error != std::errc()) return std::nullopt;
        pos_ = static_cast<std::size_t>(end - text_.data());
        return value;
    }

    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string value;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return value;
            if (c != '\\') {
                value += c;
                continue;
            }
            if (pos_ >= text_.size()) return std::nullopt;
            const char escape = text_[pos_++];
            switch (escape) {
                case '"': value += '"'; break;
                case '\\': value += '\\'; break;
                case 'n': value += '\n'; break;
                case 'r': value += '\r'; break;
                case 't': value += '\t'; break;
                case 'u': {
                    if (!take('{')) return std::nullopt;
                    unsigned code = 0;
                    const auto [end, error] =
                        std::from_chars(text_.data() + pos_, text_.data() + text_.size(), code, 16);
                    if (error != std::errc() || code >= 0x20) return std::nullopt;
                    pos_ = static_cast<std::size_t>(end - text_.data());
                    if (!take('}')) return std::nullopt;
                    value += static_cast<char>(code);
                    break;
                }
                default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

private:
    void skip_space() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

std::optional<WindowGeometry> read_geometry(Reader& reader) {
    if (!reader.take('(')) return std::nullopt;
    WindowGeometry geometry;
    const std::pair<std::string_view, int*> fields[] = {
        {"x", &geometry.x}, {"y", &geometry.y}, {"width", &geometry.width}, {"height", &geometry.height}};
    for (const auto& [name, field] : fields) {
        if (reader.identifier() != name || !reader.take(':')) return std::nullopt;
        const auto value = reader.integer();
        if (!value) return std::nullopt;
        *field = *value;
        reader.take(',');
    }
    if (!reader.take(')') || geometry.width <= 0 || geometry.height <= 0) return std::nullopt;
    return geometry;
}

}  // namespace

std::string write_app_ron(const PersistedState& state) {
    std::string out = "(\n    window: ";
    if (state.window) {
        const WindowGeometry& g = *state.window;
        out += "Some((x: " + std::to_string(g.x) + ", y: " + std::to_string(g.y) + ", width: " +
               std::to_string(g.width) + ", height: " + std::to_string(g.height) + "))";
    } else {
        out += "None";
    }
    std::array<char, 32> scale{};
    const auto written = std::to_chars(scale.data(), scale.data() + scale.size(), state.scale);
    out += ",\n    scale: " + std::string(scale.data(), written.ptr);
    out += ",\n    gui_settings: ";
    write_string(out, state.gui_settings);
    out += ",\n)\n";
    return out;
}

std::optional<PersistedState> read_app_ron(std::string_view text) {
    Reader reader(text);
    PersistedState state;
    if (!reader.take('(')) return std::nullopt;
    while (!reader.take(')')) {
        const auto name = reader.identifier();
        if (!name || !reader.take(':')) return std::nullopt;
        if (*name == "window") {
            const auto variant = reader.identifier();
            if (variant == "Some") {
                if (!reader.take('(')) return std::nullopt;
                state.window = read_geometry(reader);
                if (!state.window || !reader.take(')')) return std::nullopt;
            } else if (variant != "None") {
                return std::nullopt;
            }
        } else if (*name == "scale") {
            const auto scale = reader.positive_number();
            if (!scale) return std::nullopt;
            state.scale = *scale;
        } else if (*name == "gui_settings") {
            auto settings = reader.string();
            if (!settings) return std::nullopt;
            state.gui_settings = std::move(*settings);
        } else {
            return std::nullopt;
        }
        if (!reader.take(',')) {
            if (!reader.take(')')) return std::nullopt;
            break;
        }
    }
    if (!reader.at_end()) return std::nullopt;
    return state;
}

}  // namespace shell
