// The check against stand-ins: which lines say they stand in, and what a small tree of files
// planted with each kind reports.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/house/stand_ins.h"
#include "tests/support/test_env.h"

namespace house {
namespace {

struct StandInLineCase {
    const char* line;
    bool standsIn;
};

TEST(StandIns, LinesThatSayTheyStandInForCodeToCome) {
    const StandInLineCase cases[] = {
        {"// Provisional until the list views are built: the list, recorded.", true},
        {"#include \"render/provisional_display_lists.h\"", true},
        {"std::vector<std::string>& GetProvisionalPlayerCommands();", true},
        {"// Stand-in until the visit command of the map windows is built:", true},
        {"// What the battle reads of the AI, which stands in until then.", true},
        {"// The least the battle needs; it stands in until the planner is written.", true},
        {"// Until it lands the units keep their place.", true},
        {"// ... and the counters are held here until their records land.", true},
        {"// The steps a unit runs: until the unit behaviour is built no unit moves.", true},
        // The words on their own, or in another sense, are the game's own.
        {"// The platform stand-ins for the system's window and device.", false},
        {"// The figures stand until the order reaches them.", false},
        {"// The queue waits until the worker is done.", false},
        {"// The landing place of the shot; the building's wall.", false},
        {"// The text, valid until the next message is built.", false},
        {"// Runs frames until the camera move has landed.", false},
        {"int standIn = 0;", false},
    };
    for (const StandInLineCase& c : cases) EXPECT_EQ(SaysItStandsIn(c.line), c.standsIn) << c.line;
}

std::vector<std::string> StandInLines(const std::vector<StandInFinding>& found) {
    std::vector<std::string> lines;
    for (const StandInFinding& f : found) lines.push_back(f.file + ":" + std::to_string(f.line) + " " + f.text);
    return lines;
}

TEST(StandIns, ATreeReportsItsNamedFilesAndTheLinesOfTheGame) {
    // A stand-in by name (reported once for the name, and for its line), lines in a source, a
    // header and a build file; the tests' fakes and the build folder stay quiet, as do the
    // files the check does not read.
    const std::string root = zorel::test::TestPath("tree");
    zorel::test::WriteTestFile("tree/screens/provisional_panels.h", "#pragma once\n// Provisional panels.\n");
    zorel::test::WriteTestFile("tree/screens/panels.cpp", "int a;\n// Kept until the panels are built.\nint b;\n");
    zorel::test::WriteTestFile("tree/stage/CMakeLists.txt", "# The stage.\n# The marks, a stand-in until the overlay lands.\n");
    zorel::test::WriteTestFile("tree/stage/marks.cpp", "// The marks stand until cleared.\n");
    zorel::test::WriteTestFile("tree/tests/fakes.cpp", "// A provisional fake of the panels.\n");
    zorel::test::WriteTestFile("tree/tests/provisional_fake.h", "#pragma once\n");
    zorel::test::WriteTestFile("tree/build/provisional_object.h", "// provisional\n");
    zorel::test::WriteTestFile("tree/README.md", "Provisional notes.\n");
    const std::vector<std::string> expected = {
        "screens/panels.cpp:2 // Kept until the panels are built.",
        "screens/provisional_panels.h:0 provisional_panels.h",
        "screens/provisional_panels.h:2 // Provisional panels.",
        "stage/CMakeLists.txt:2 # The marks, a stand-in until the overlay lands.",
        "tests/provisional_fake.h:0 provisional_fake.h",
    };
    EXPECT_EQ(StandInLines(CheckStandIns(root)), expected);
}

TEST(StandIns, RootThatIsNoFolderIsRefused) {
    EXPECT_THROW((void)CheckStandIns(zorel::test::TestPath("missing")), std::invalid_argument);
}

}  // namespace
}  // namespace house
