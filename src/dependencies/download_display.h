#pragma once

// What the Dependencies view shows of a download's records, worked out apart from the drawing.

#include <optional>
#include <string>
#include <string_view>

#include "dependencies/download/download_records.h"

struct ProgressBarLine {
    float fraction = 0.0f;
    std::string text;
};

// The progress block: the packages line, the packages bar when the total is known, and while an archive
// downloads its megabytes line and, when the declared length is not 0, its percentage bar.
struct ProgressLines {
    std::string packages;
    std::optional<ProgressBarLine> packages_bar;
    std::optional<std::string> megabytes;
    std::optional<ProgressBarLine> percentage_bar;
};

ProgressLines progress_lines(const DownloadProgress& progress);

// The package and version cells of one report row: the entry's first two words; without words the whole
// entry, and "-" for a missing version.
struct ReportCells {
    std::string package;
    std::string version;
};

ReportCells report_cells(std::string_view entry);
