#include "platform/open_url.h"

#include <cstdio>

#include "platform/process.h"

void open_in_browser(const std::string& address) {
    // Released at once: the opener runs on by itself and is reaped when it ends.
    const auto opener = start_process(ProcessSpec{
        .program = "xdg-open",
        .arguments = {address},
        .stdout_mode = StreamMode::Null,
        .stderr_mode = StreamMode::Null,
    });
    if (!opener) std::fprintf(stderr, "Could not open %s: %s\n", address.c_str(), opener.error().c_str());
}
