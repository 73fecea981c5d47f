// The check against doubles: the doubles planted in the fixture tree, and which definitions the
// scan reads out of single pieces of source.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/house/doubles.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"

namespace house {
namespace {

// The `..` is folded in the text without asking the disk. Although the tree lies below tests/,
// CheckDoubles still reads it, because the folders it passes over are matched against paths
// relative to the root it is given.
std::string DoublesFixture() {
    return (std::filesystem::path(zorel::test::DemoFolder()) / "../tests/house/fixture/doubles").lexically_normal().string();
}

// Joins the three fields into one string per double, so the whole result can be compared at once
// and a mismatch shows names and places as text.
std::vector<std::string> DoubleLines(const std::vector<DoubleDefinition>& doubles) {
    std::vector<std::string> lines;
    for (const DoubleDefinition& d : doubles) lines.push_back(d.name + " | " + d.standIn + " | " + d.real);
    return lines;
}

TEST(Doubles, FixtureReportsEachPlantedDoubleWithBothFiles) {
    // A class defined twice, a free function defined twice, and a class a stand-in holds whose
    // method a real file defines; the names that only look alike (methods of other classes, a
    // forward declaration, file-local helpers, operators on other types, a call, a comment, a
    // string, a test's fake) stay quiet.
    const std::vector<std::string> expected = {
        "S_ROW | lists/provisional_rows.h:3 | lists/rows.h:3",
        "ShowPanel | screens/provisional_panels.cpp:8 | screens/panels.cpp:17",
        "CMarks::Clear | stage/provisional_marks.h:3 | stage/marks.cpp:3",
    };
    EXPECT_EQ(DoubleLines(CheckDoubles(DoublesFixture())), expected);
}

// The exception comes from ListSourceFiles before any file is opened. Its type sets it apart from
// the runtime_error for a file that cannot be read.
TEST(Doubles, RootThatIsNoFolderIsRefused) {
    EXPECT_THROW((void)CheckDoubles(zorel::test::TestPath("missing")), std::invalid_argument);
}

// The last two cases fix the rule's limits: the prefix has to begin the file name, and a folder
// that carries it does not count.
TEST(Doubles, StandInsAreTheProvisionalFiles) {
    EXPECT_TRUE(IsStandIn("screens/provisional_panels.h"));
    EXPECT_TRUE(IsStandIn("provisional_panels.cpp"));
    EXPECT_FALSE(IsStandIn("screens/panels_provisional_.h"));
    EXPECT_FALSE(IsStandIn("provisional_screens/panels.h"));
}

// `what` labels a failure, and `names` holds the expected definitions in the order they appear in
// `source`; an empty list means that nothing may be found.
struct DefinitionCase {
    const char* what;
    const char* source;
    std::vector<std::string> names;
};

// Runs on strings alone. A new form of definition that Judge learns to accept or refuse belongs
// here as one more row, since changes to its patterns easily shift the neighbouring cases.
TEST(Doubles, ReadsTheDefinitionsOfASource) {
    const DefinitionCase cases[] = {
        {"free function", "int Twice(int v) { return 2 * v; }", {"Twice"}},
        {"declaration only", "int Twice(int v);\nclass CPanel;\nstruct S_ROW;", {}},
        {"class and its inline method", "class CPanel : public CBase {\npublic:\n  int Width() const override { return 1; }\n  void Draw();\n};",
         {"CPanel", "CPanel::Width"}},
        {"nested class", "struct S_A {\n  struct S_B {\n    void Run() {}\n  };\n};", {"S_A", "S_A::S_B", "S_B::Run"}},
        {"out-of-line method, constructor with braces in its list, destructor",
         "CPanel::CPanel(int w) : width_{w}, height_(w) { Fill(); }\nns::CPanel::~CPanel() {}\nvoid CPanel::Draw() const {}",
         {"CPanel::CPanel", "CPanel::~CPanel", "CPanel::Draw"}},
        {"enum", "enum class EKind : std::uint8_t { A, B };\nenum EOld { C };", {"EKind", "EOld"}},
        {"template function and class", "template <typename T, int N = sizeof(T)>\nT* PointerOf(std::uint64_t w) { return nullptr; }\n"
                                        "template <class T> struct S_BOX { T value; };",
         {"PointerOf", "S_BOX"}},
        {"attributes and return types", "[[nodiscard]] inline const std::vector<int>& Rows() { return g; }\nauto Count() -> int { return 0; }",
         {"Rows", "Count"}},
        {"file-local", "namespace {\nint Clamp(int v) { return v; }\nstruct S_LOCAL { void Go() {} };\n}\nstatic int Twice(int v) { return v; }", {}},
        {"namespaces are no scope of the name", "namespace zorel::screens {\ninline namespace v1 {\nvoid Show() {}\n}\n}\nextern \"C\" {\nint Run() { return 0; }\n}",
         {"Show", "Run"}},
        {"static method", "struct S_A {\n  static S_A Make() { return {}; }\n};", {"S_A", "S_A::Make"}},
        {"operators keep their parameters", "bool operator==(const A& a, const A& b) { return true; }\nstruct S_A {\n  bool operator()(int x) const { return x; }\n  explicit operator bool() const { return true; }\n};",
         {"operator==(const A&a,const A&b)", "S_A", "S_A::operator()(int x)", "S_A::operator bool()"}},
        {"variables with braces are none", "constexpr int kTable[] = {1, 2};\nstd::atomic<Fn> g_fn{nullptr};\nconst auto kCall = [](int a) { return a; };\n"
                                           "struct S_A {\n  std::function<void(int)> cb{};\n  int x{0};\n};",
         {"S_A"}},
        {"bodies, calls and macros are none", "void Run() {\n  if (a) { Go(); }\n  struct S_IN { void In() {} };\n}\nTEST(Suite, Case) {}", {"Run"}},
        {"comments, strings and directives are none",
         "// void A() {}\n/* void B() {} */\nconst char* k = \"void C() {\";\nconst char* r = R\"x(void D() {)x\";\nchar q = '{';\n#define E() {\nint n = 1'000;\nvoid F() {}",
         {"F"}},
    };
    for (const DefinitionCase& c : cases) {
        std::vector<std::string> names;
        for (const Definition& d : ListDefinitions(c.source)) names.push_back(d.name);
        // EXPECT lets the remaining cases run after a failure, and the label tells which one
        // failed.
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST(Doubles, GivesTheLineADefinitionStartsOn) {
    const std::vector<Definition> found = ListDefinitions("// head\n\nstruct S_A {\n  int x;\n\n  void Go()\n  {\n  }\n};\n");
    // ASSERT stops the test here, because the indexing below needs both entries.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[1].line, 6);
}

}  // namespace
}  // namespace house
