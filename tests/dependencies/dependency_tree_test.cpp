/*
 * Checks how Cargo Metadata JSON becomes dependency trees, and which error text comes back when
 * the metadata is malformed. Each case builds a small JSON document with the text helpers below.
 * It runs the document through analyse, which chains parse_cargo_metadata and
 * build_dependency_tree. It then compares tree_text's rendering and the package count with the
 * expected values. Further tests cover a long chain cut at a depth limit, which error is reported
 * first, parsing of exactly one document, and how bytes that are not UTF-8 are quoted in parse
 * errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dependencies/cargo_metadata.h"
#include "dependencies/tree_text.h"
#include "support/generated_workspace.h"

namespace {

// A parse failure is passed on as the error unchanged, so one call reports both parse and build
// errors; only a parsed document reaches build_dependency_tree.
Result<DependencyAnalysis> analyse(const std::string& json) {
    auto metadata = parse_cargo_metadata(json);
    if (!metadata) return std::unexpected(metadata.error());
    return build_dependency_tree(*metadata);
}

// A package whose id is its name, version 1.0.0 unless the fields say otherwise.
std::string package(const std::string& id, const std::string& fields = R"("source":"reg")") {
    // With the default fields, package("x") gives
    // {"id":"x","name":"x","version":"1.0.0","source":"reg"}; passing fields replaces the source
    // entry, which is how cases set an empty, null or numeric source.
    return R"({"id":")" + id + R"(","name":")" + id + R"(","version":"1.0.0",)" + fields + "}";
}

// node("x", {"y","z"}) gives {"id":"x","deps":[{"pkg":"y"},{"pkg":"z"}]}, with a comma before
// every dep but the first.
std::string node(const std::string& id, const std::vector<std::string>& deps) {
    std::string text = R"({"id":")" + id + R"(","deps":[)";
    for (std::size_t i = 0; i < deps.size(); ++i) {
        text.append(i > 0 ? "," : "").append(R"({"pkg":")" + deps[i] + R"("})");
    }
    return text + "]}";
}

// members is inserted as raw JSON, not quoted, so cases can pass non-text members or a value that
// is not a list; root defaults to the JSON literal null, meaning no root.
std::string metadata(const std::vector<std::string>& packages, const std::vector<std::string>& nodes,
                     const std::string& members, const std::string& root = "null") {
    auto list = [](const std::vector<std::string>& items) {
        std::string text;
        // Joins raw JSON items with commas; an empty list gives [].
        for (const auto& item : items) text += (text.empty() ? "" : ",") + item;
        return "[" + text + "]";
    };
    return R"({"packages":)" + list(packages) + R"(,"resolve":{"nodes":)" + list(nodes) + R"(,"root":)" + root +
           R"(},"workspace_members":)" + members + "}";
}

// tree is the exact tree_text output, two spaces of indent per level; package_count counts
// distinct package ids, including those no tree reaches, so the last-wins case lists four entries
// yet expects 3.
struct TreeCase {
    const char* name;
    std::string json;
    std::string tree;
    std::size_t package_count;
};

TEST(DependencyTreeTest, BuildsTheTreesOfTheResolvedGraph) {
    // The cases pin these rules. A cycle stops where a package would repeat on its own path. A
    // shared dependency is repeated in full under each parent. A text root replaces the members.
    // Members give trees in order, with non-text members skipped and duplicates kept. Ids absent
    // from the packages list vanish. A source that is absent, null or not text shows (local), and
    // an empty one shows []. A missing name and version show as unknown. The last package and node
    // with an id win.
    const std::vector<TreeCase> cases = {
        {"a cycle is cut where a package would be its own ancestor",
         metadata({package("x"), package("y")}, {node("x", {"y"}), node("y", {"x"})}, R"(["x"])"),
         "x 1.0.0 [reg]\n  y 1.0.0 [reg]\n", 2},
        {"a shared dependency appears under every parent with its whole subtree",
         metadata({package("x"), package("y"), package("z"), package("w")},
                  {node("x", {"y", "z"}), node("y", {"z"}), node("z", {"w"})}, R"(["x"])"),
         "x 1.0.0 [reg]\n  y 1.0.0 [reg]\n    z 1.0.0 [reg]\n      w 1.0.0 [reg]\n"
         "  z 1.0.0 [reg]\n    w 1.0.0 [reg]\n",
         4},
        {"a text root builds that root alone",
         metadata({package("x"), package("y")}, {node("x", {"y"})}, R"(["x","y"])", R"("y")"), "y 1.0.0 [reg]\n", 2},
        {"without a root every text member gives a tree, duplicates too",
         metadata({package("x"), package("y")}, {node("x", {"y"})}, R"(["y",5,"x","y"])"),
         "y 1.0.0 [reg]\nx 1.0.0 [reg]\n  y 1.0.0 [reg]\ny 1.0.0 [reg]\n", 2},
        {"ids missing from the package list are dropped silently",
         metadata({package("x"), package("y")}, {node("x", {"ghost", "y"}), node("ghost", {"x"})}, R"(["ghost","x"])"),
         "x 1.0.0 [reg]\n  y 1.0.0 [reg]\n", 2},
        {"no root with a package is an empty success", metadata({package("x"), package("y")}, {}, R"(["ghost"])"), "",
         2},
        {"sources, names and versions",
         metadata({package("empty", R"("source":"")"), package("null", R"("source":null)"),
                   package("number", R"("source":5)"), R"({"id":"anonymous","version":7})"},
                  {node("empty", {"null", "number", "anonymous"})}, R"(["empty"])"),
         "empty 1.0.0 []\n  null 1.0.0 (local)\n  number 1.0.0 (local)\n  unknown unknown (local)\n", 4},
        {"deps without a text pkg are skipped, the rest keep their order",
         metadata({package("x"), package("y"), package("z")},
                  {R"({"id":"x","deps":[{"pkg":"z"},{"name":"a"},{"pkg":5},{"pkg":"y"}]})"}, R"(["x"])"),
         "x 1.0.0 [reg]\n  z 1.0.0 [reg]\n  y 1.0.0 [reg]\n", 3},
        {"the last package and the last node with an id win",
         metadata({package("x"), package("y"), package("z"), R"({"id":"x","name":"x2","version":"2.0.0"})"},
                  {node("x", {"y"}), node("x", {"z"})}, R"(["x"])"),
         "x2 2.0.0 (local)\n  z 1.0.0 [reg]\n", 3},
        {"nodes without a text id, and deps that are not a list, give no children",
         metadata({package("x"), package("y")},
                  {R"({"deps":[{"pkg":"y"}]})", R"({"id":5,"deps":[{"pkg":"y"}]})", R"({"id":"x","deps":{}})"},
                  R"(["x"])"),
         "x 1.0.0 [reg]\n", 2},
    };
    for (const auto& test : cases) {
        // SCOPED_TRACE tags every failure below with the case's name, since all cases run in one
        // loop.
        SCOPED_TRACE(test.name);
        const auto analysis = analyse(test.json);
        // ASSERT ends the test at the first case that fails to build, because the checks after it
        // would dereference an error.
        ASSERT_TRUE(analysis) << analysis.error();
        EXPECT_EQ(tree_text(*analysis), test.tree);
        EXPECT_EQ(analysis->package_count, test.package_count);
    }
}

TEST(DependencyTreeTest, AChainOf200PackagesStopsAtDepth128) {
    // Two hundred layers of one package with one dependency each form a single straight chain
    // below one member, with no back edges to cut it short.
    const auto chain = generate_workspace(
        {.layers = 200, .packages_per_layer = 1, .dependencies_per_package = 1, .members = 1, .back_edges = 0});
    const auto analysis = analyse(cargo_metadata_json(chain));
    ASSERT_TRUE(analysis) << analysis.error();
    ASSERT_EQ(analysis->roots.size(), 1u);

    const DependencyNode* node = &analysis->roots.front();
    // Descends 128 levels, expecting exactly one child at each, so the tree is cut at depth 128
    // rather than failing or stopping earlier.
    for (int depth = 0; depth < 128; ++depth) {
        ASSERT_EQ(node->children().size(), 1u) << depth;
        node = &node->children().front();
    }
    EXPECT_EQ(node->name, "p71");
    // Both has_children and children() are checked, so the cut node reports no children either
    // way.
    EXPECT_FALSE(node->has_children());
    EXPECT_TRUE(node->children().empty());
}

TEST(DependencyTreeTest, ReportsTheFirstFaultOfTheMetadata) {
    const std::string no_packages = "Cargo Metadata does not contain a packages list.";
    const std::string no_id = "A package is missing its package ID.";
    const std::string no_resolve =
        "Cargo did not return a resolved dependency graph. Check Cargo.lock and the workspace.";
    const std::string no_nodes = "Cargo Metadata does not contain resolved dependency nodes.";
    const std::string no_members = "Cargo Metadata does not contain workspace members.";
    // Reached when neither a text root nor any text member exists: a numeric root and members such
    // as [1,null] count as absent.
    const std::string no_roots = "No root package or workspace members were found.";
    // Each case spoils one part of the metadata, and the expected text shows the order of the
    // checks. Packages come first, so a package without a text id is reported even though resolve
    // is null. Only an absent or null resolve is "no resolved graph"; false, 0, a string or a list
    // fall to the nodes message. A bad nodes value is reported before the members.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[]", no_packages},
        {"{}", no_packages},
        {R"({"packages":{},"resolve":null})", no_packages},
        {R"({"packages":[{"id":"x"},{"name":"y"},{"id":5}],"resolve":null})", no_id},
        {R"({"packages":[{"id":"x"}]})", no_resolve},
        {R"({"packages":[],"resolve":null,"workspace_members":["x"]})", no_resolve},
        {R"({"packages":[],"resolve":false})", no_nodes},
        {R"({"packages":[],"resolve":0})", no_nodes},
        {R"({"packages":[],"resolve":"x"})", no_nodes},
        {R"({"packages":[],"resolve":[]})", no_nodes},
        {R"({"packages":[],"resolve":{"nodes":{}},"workspace_members":["x"]})", no_nodes},
        {R"({"packages":[],"resolve":{"nodes":[],"root":"x"}})", no_members},
        {R"({"packages":[],"resolve":{"nodes":[]},"workspace_members":{}})", no_members},
        {R"({"packages":[],"resolve":{"nodes":[],"root":null},"workspace_members":[1,null]})", no_roots},
        {R"({"packages":[],"resolve":{"nodes":[],"root":5},"workspace_members":[]})", no_roots},
    };
    for (const auto& [json, error] : cases) {
        const auto analysis = analyse(json);
        ASSERT_FALSE(analysis) << json;
        EXPECT_EQ(analysis.error(), error) << json;
    }
}

TEST(DependencyTreeTest, ParsesExactlyOneDocument) {
    // Whitespace around the single document is accepted.
    EXPECT_TRUE(parse_cargo_metadata(" \n{} \n"));
    // Empty input, two documents in a row and a truncated document all fail with the shared
    // prefix.
    for (const std::string text : {"", "{} {}", "{\"packages\":"}) {
        const auto parsed = parse_cargo_metadata(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_TRUE(parsed.error().starts_with("Could not parse Cargo Metadata JSON: ")) << parsed.error();
    }
}

TEST(DependencyTreeTest, QuotesBytesThatAreNotUtf8AsReplacementCharactersInItsError) {
    // The name holds a byte that is not valid UTF-8; the error's "last read" quote is expected to
    // end with U+FFFD in its place.
    const auto parsed = parse_cargo_metadata("{\"packages\": [{\"name\": \"caf\xBC\"}]}");
    ASSERT_FALSE(parsed);
    EXPECT_TRUE(parsed.error().ends_with("last read: '\"caf\uFFFD'")) << parsed.error();
}

}  // namespace
