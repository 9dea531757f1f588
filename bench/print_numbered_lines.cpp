// The child of console_throughput: prints its 1,000,000 numbered lines. A program of its own, so its
// start costs no more than a small program's, whatever the benchmark links.

#include <cstdio>

#include "numbered_lines.h"

// Written in large blocks, so the child itself costs little next to what reads it.
int main() {
    std::string block;
    for (int i = 0; i < kNumberedLines; ++i) {
        block += numbered_line(i);
        if (block.size() >= 65536 || i + 1 == kNumberedLines) {
            std::fwrite(block.data(), 1, block.size(), stdout);
            block.clear();
        }
    }
    return 0;
}
