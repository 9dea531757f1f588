#pragma once

// A dependency tree opened completely, as one line per node: two blanks of indent per level, the name,
// the version and "[source]" or "(local)". Small trees only.

#include <gtest/gtest.h>

#include <string>

#include "dependencies/dependency_analysis.h"

inline void append_tree_text(const DependencyNode& node, std::size_t depth, std::string& text) {
    text += std::string(2 * depth, ' ') + node.name + " " + node.version + " " +
            (node.source ? "[" + *node.source + "]" : "(local)") + "\n";
    // Asked before the children exist, so this checks the answer that needs no building.
    const bool announced = node.has_children();
    EXPECT_EQ(announced, !node.children().empty()) << node.name;
    for (const DependencyNode& child : node.children()) append_tree_text(child, depth + 1, text);
}

inline std::string tree_text(const DependencyAnalysis& analysis) {
    std::string text;
    for (const DependencyNode& root : analysis.roots) append_tree_text(root, 0, text);
    return text;
}
