/*
 * Turns a download's progress record and report entries into the strings and bar fractions the
 * Dependencies view draws. Byte counts are shown as megabytes of 1048576 bytes with two decimals,
 * and both bars are clamped so they never pass full.
 */
#include "dependencies/download_display.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/text.h"

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;

// `value` with `decimals` decimals, rounded to the nearest, ties to even.
std::string fixed(double value, int decimals) {
    // 400 bytes holds even the largest double written with two decimals, since its integer part
    // has 309 digits.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// For example, 1572864 bytes is 1.5 MB and is shown as "1.50".
std::string megabytes(std::uint64_t bytes) { return fixed(static_cast<double>(bytes) / kBytesPerMegabyte, 2); }

std::string count_of(std::size_t index, std::size_t total) {
    return std::to_string(index) + " / " + std::to_string(total);
}

}  // namespace

ProgressLines progress_lines(const DownloadProgress& progress) {
    ProgressLines lines;
    lines.packages =
        count_of(progress.index, progress.total) + " packages | " + progress.label + " | " + progress.stage;
    if (progress.total > 0) {
        const float fraction = static_cast<float>(progress.index) / static_cast<float>(progress.total);
        // An index past the total is clamped to a full bar, while its text still shows the real
        // count, such as "5 / 4".
        lines.packages_bar = ProgressBarLine{std::min(fraction, 1.0f), count_of(progress.index, progress.total)};
    }
    if (progress.stage != kStageDownloading) return lines;
    // Without a declared length, only the downloaded amount can be shown, so no percentage bar is
    // built.
    if (!progress.content_length) {
        lines.megabytes = "Downloaded: " + megabytes(progress.bytes) + " MB";
        return lines;
    }
    const std::uint64_t length = *progress.content_length;
    lines.megabytes = "Downloaded: " + megabytes(progress.bytes) + " / " + megabytes(length) + " MB";
    if (length > 0) {
        const float fraction = static_cast<float>(progress.bytes) / static_cast<float>(length);
        // For example, 524288 of 1048576 bytes gives a fraction of 0.5 and the text "50.0%".
        lines.percentage_bar = ProgressBarLine{std::min(fraction, 1.0f), fixed(fraction * 100.0f, 1) + "%"};
    }
    return lines;
}

ReportCells report_cells(std::string_view entry) {
    const std::vector<std::string_view> words = split_words(entry);
    // For example, "serde 1.0.0" gives "serde" and "1.0.0"; an entry with no words gives the entry
    // itself and "-".
    return {
        .package = std::string(words.empty() ? entry : words[0]),
        .version = words.size() > 1 ? std::string(words[1]) : "-",
    };
}
